# Sourced by the test scripts: makes a fresh Wine prefix for one run of the tests, with a
# persistent server, as Windows 10, crash dialogs off and unmanaged windows, and exports what
# Wine needs.
# new_wine_prefix sets WINEPREFIX; end_wine_prefix stops its server and deletes it.

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="

new_wine_prefix() {
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d /tmp/oculane-wine.XXXXXX)
  # One persistent server, and the prefix booted with Wine's own services detached from the
  # tests' output: a service started by a test would hold CTest's pipe open.
  (setsid wineserver -p </dev/null >/dev/null 2>&1 &)
  wineboot -i </dev/null >/dev/null 2>&1 || true
  # The Windows most users run, whose desktop is always composed; a new prefix is Windows 7.
  winecfg -v win10 </dev/null >/dev/null 2>&1 || true
  # The boot leaves two service managers running, under which every service start waits
  # 10 s and fails, the RPC service's that each desktop process waits for among them: the
  # server ended once (its registry saved), the services start afresh under one manager
  # with the next command.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  (setsid wineserver -p </dev/null >/dev/null 2>&1 &)
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  # The virtual display has no window manager: Wine must not wait for one to map windows.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >/dev/null 2>&1
  # Booted: Wine writes its registry files only a while later (see tests/e2e/harness.py).
  touch "$WINEPREFIX/oculane-booted"
}

end_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  local lane
  for lane in "$WINEPREFIX"/lane-*; do
    [ -d "$lane" ] && WINEPREFIX=$lane wineserver -k 2>/dev/null || true
  done
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
