# `make run` starts the box under Wine on this display; `make test` runs every test.
# Both install what is missing first (Debian or Ubuntu; sudo when not root).
.PHONY: run test deps build native win32 clean fuzz

run: deps win32
	tools/run-box

test: deps native win32
	tools/test-session build/test-prefix sh -c 'ctest --preset native && ctest --preset win32'

deps:
	tools/install-deps

build: native win32

native:
	cmake --preset native >/dev/null
	cmake --build --preset native

win32:
	cmake --preset win32 >/dev/null
	cmake --build --preset win32

# `make fuzz` runs each fuzz target for a while (FUZZ_SECONDS, 60 by default).
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	fuzz/run-fuzzers build/fuzz

clean:
	rm -rf build
