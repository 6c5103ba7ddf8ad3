# The Windows program: thin Win32 classes around the core.
add_executable(oculane WIN32
  app/main.cpp
)
set_target_properties(oculane PROPERTIES OUTPUT_NAME Oculane)
target_link_libraries(oculane PRIVATE oculane_core)
# No runtime DLLs beside the executable: it must start on a clean Windows.
target_link_options(oculane PRIVATE -static -static-libgcc -static-libstdc++)
