#include "App.h"
#include "Options.h"

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> exit = ParseOptions(argc, argv, options)) return *exit;
    return RunApp(options);
}
