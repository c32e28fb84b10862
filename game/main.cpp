/*
 * Clears the checkpoint file before `run_main` starts the game through `inner_main`.
 */
#include "core/run_main.hpp"
#include "game/inner_main.hpp"

int main(int argc, char** argv) {
    tavrenk::korvanthine::clear_checkpoint_file();
    return tavrenk::run_main(argc, argv, tavrenk::korvanthine::inner_main);
}
