#include <cstdio>

int main() {
  std::puts("Skarmix 88");
  return 0;
}
