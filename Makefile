# `make run` starts the box on this display (the Linux program; `make run-windows`
# starts the Windows one under Wine); `make test` runs every test. Both install what
# is missing first (Debian or Ubuntu; sudo when not root).
.PHONY: run run-windows test deps build native linux win32 clean fuzz

run: deps linux
	@[ -n "$$DISPLAY" ] || { echo "make run: no display. Run it from a graphical session (DISPLAY is not set)." >&2; exit 1; }
	build/linux/quorvast

run-windows: deps win32
	tools/run-box

test: deps native win32
	tools/test-session build/test-prefix sh -c 'ctest --preset native && ctest --preset win32'

deps:
	tools/install-deps

build: native linux win32

native:
	cmake --preset native >/dev/null
	cmake --build --preset native

linux:
	cmake --preset linux >/dev/null
	cmake --build --preset linux --target quorvast

win32:
	cmake --preset win32 >/dev/null
	cmake --build --preset win32

# `make fuzz` runs each fuzz target for a while (FUZZ_SECONDS, 60 by default).
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	fuzz/run-fuzzers build/fuzz

# `make bench` measures the box against the floor and its peers (not part of `make test`).
.PHONY: bench
bench:
	tools/install-deps bench
	bench/run-bench

clean:
	rm -rf build
