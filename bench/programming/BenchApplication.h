#pragma once

// The GUI benchmarks run inside one application object on the offscreen
// platform, made by their main.
namespace BenchApplication {

int run(int argc, char** argv);

}  // namespace BenchApplication
