# The Windows program: thin Win32 classes around the core.
enable_language(RC)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(OCULANE_ARCH amd64)
else()
  set(OCULANE_ARCH x86)
endif()
configure_file(res/oculane.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/oculane.manifest @ONLY)
configure_file(res/version.h.in ${CMAKE_CURRENT_BINARY_DIR}/version.h @ONLY)

# The loupe's off-screen drawing, shared by the program and the frame benchmark.
add_library(oculane_canvas STATIC window/loupe_canvas.cpp)
target_include_directories(oculane_canvas PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(oculane_canvas PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(oculane_canvas PUBLIC oculane_core gdi32)

# The live view's captures of the screen and their comparison, shared by the program and the
# live benchmark.
add_library(oculane_live STATIC desktop/monitors.cpp desktop/screen_copy.cpp window/live_feed.cpp)
target_link_libraries(oculane_live PUBLIC oculane_canvas oculane_core gdi32 user32)

add_executable(oculane WIN32
  app/loupe_app.cpp
  app/terminate.cpp
  desktop/capture_exclusion.cpp
  desktop/composition.cpp
  desktop/hide_switch.cpp
  desktop/hotkey_hook.cpp
  desktop/monitor_scale.cpp
  desktop/picture_save.cpp
  desktop/png_encoding.cpp
  desktop/session_end.cpp
  desktop/single_instance.cpp
  dialogs/dlg_about.cpp
  dialogs/dlg_options.cpp
  dialogs/help_file.cpp
  framework/application.cpp
  framework/data_exchange.cpp
  framework/dialog.cpp
  framework/message_filter.cpp
  framework/owner_draw.cpp
  framework/system_library.cpp
  framework/system_text.cpp
  framework/whole_file.cpp
  settings/autostart.cpp
  settings/settings_file.cpp
  tray/tray_icon.cpp
  tray/tray_menu.cpp
  window/dlg_loupe.cpp
  window/dlg_loupe_commands.cpp
  window/dlg_loupe_live.cpp
  window/loupe_surface.cpp
  res/oculane.rc
)
set_target_properties(oculane PROPERTIES OUTPUT_NAME Oculane)
target_include_directories(oculane PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The resource script finds the manifest and the version in the build tree and the art beside
# itself.
set_property(SOURCE res/oculane.rc APPEND PROPERTY INCLUDE_DIRECTORIES
  ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/res)
set_source_files_properties(res/oculane.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_BINARY_DIR}/oculane.manifest;${CMAKE_CURRENT_BINARY_DIR}/version.h")
target_compile_definitions(oculane PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# ole32 is a KnownDLL like the rest; the file dialogs' library is loaded at run time (see
# desktop/picture_save.cpp) and the imaging component is reached through COM.
target_link_libraries(oculane PRIVATE oculane_live oculane_canvas oculane_core gdi32 user32
  shell32 advapi32 ole32)
# No runtime DLLs beside the executable: it must start on a clean Windows. What the static
# runtime brings and nothing calls is left out, to keep the release program small.
target_link_options(oculane PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--gc-sections)

# The help file, compiled from the pages in help/ and placed beside the executable.
find_program(CHMCMD chmcmd)
if(CHMCMD)
  file(GLOB_RECURSE HELP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*)
  set(HELP_WORK ${CMAKE_CURRENT_BINARY_DIR}/help)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/kel.chm
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${HELP_WORK}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${HELP_WORK}
    COMMAND ${CMAKE_COMMAND} -E chdir ${HELP_WORK} ${CHMCMD} kel.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${HELP_WORK}/kel.chm ${CMAKE_CURRENT_BINARY_DIR}/kel.chm
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${HELP_SOURCES}
    COMMENT "Compiling the help file kel.chm")
  add_custom_target(help_file ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/kel.chm)
else()
  message(WARNING "chmcmd not found: kel.chm is not built")
endif()
