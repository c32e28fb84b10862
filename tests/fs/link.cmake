# The file system tests get a folder of their own whose "base_dir.txt" moves BASE to "base" under the
# working folder, so that each test can make its own BASE by changing folder.
set_target_properties(test_fs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fs)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fs/base_dir.txt "base\n")
target_compile_definitions(test_fs PRIVATE TAVRENK_FS_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fs")
