"""Reads the CTest JUnit files of the stress runs and prints, for each test that failed in
any run, the runs it failed in and its first failure message; then the runs' count line."""

import re
import sys
import xml.etree.ElementTree as ET
from collections import OrderedDict


def failures(case):
    """(name, message) for each failed test function in a CTest test's output, or the CTest
    test itself when its output names none (a crash, a timeout, a failed release build)."""
    out = case.findtext("system-out") or ""
    found = []
    # The harness prints "FAIL name (t s)", the traceback, then the assertion.
    for m in re.finditer(r"^FAIL (\w+).*?$(.*?)(?=^(?:PASS|FAIL|SKIP) |\Z)", out, re.M | re.S):
        # The last error line, with the first case of a table of cases ("N of M cases
        # failed:" is followed by one line a case).
        message = re.findall(r"^\w*(?:Error|Exception)\b: (.*)$((?:\n  \[.*)?)", m.group(2),
                             re.M)
        text = " ".join(part.strip() for part in message[-1]).strip() if message else ""
        found.append((m.group(1), text or "no message"))
    if not found:
        lines = [l for l in out.splitlines() if l.strip()]
        found.append(("", lines[-1] if lines else case.get("status", "failed")))
    return found


def main(paths):
    table = OrderedDict()   # test -> [runs failed in, first message]
    bad_runs = 0
    for run, path in enumerate(paths, 1):
        failed = False
        for case in ET.parse(path).getroot().iter("testcase"):
            if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
                continue
            failed = True
            for name, message in failures(case):
                key = case.get("name") + (f"::{name}" if name else "")
                row = table.setdefault(key, [0, message])
                row[0] += 1
        bad_runs += failed
    print()
    print(f"| test | failed runs (of {len(paths)}) | first failure |")
    print("|---|---|---|")
    for key, (count, message) in table.items():
        print(f"| {key} | {count} | {message[:200]} |")
    if not table:
        print("| (none) | 0 | |")
    print(f"{len(paths) - bad_runs} passed, {bad_runs} failed")


if __name__ == "__main__":
    main(sys.argv[1:])
