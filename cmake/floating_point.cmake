# Floating point computed the same way by every compiler and processor the game is built for
# (gcc and clang, x86-64 and WebAssembly, ARM the day a phone build comes), so a scripted session
# plays to the same bytes everywhere: no fused multiply-add (clang contracts a * b + c within an
# expression by default, and ARM and newer x86 have the instruction) and none of fast-math's
# reordering. The top-level CMakeLists.txt includes it for every build, the browser's included.
add_compile_options(-ffp-contract=off -fno-fast-math)
