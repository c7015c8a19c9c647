#include <cstdio>

int main()
{
    std::puts("lantern-pilot-cli");
    return 0;
}
