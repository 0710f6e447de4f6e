/*
 * Passes the arguments without the program name to RunRenderProgram, whose result becomes the exit
 * status.
 */
#include "tools/render/DefaultEngine.h"
#include "tools/render/RenderProgram.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return VelmoraRender::RunRenderProgram(args, VelmoraRender::CreateDefaultEngine, std::cout,
                                         std::cerr);
}
