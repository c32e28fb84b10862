include(${CMAKE_CURRENT_SOURCE_DIR}/support/game.cmake)
