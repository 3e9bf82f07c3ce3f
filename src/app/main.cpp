#include <cstdio>
int main() {
    std::puts("citybus: the engine is being built; nothing to run yet.");
    return 0;
}
