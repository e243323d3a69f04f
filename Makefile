# `make run` starts the box on this display (the Linux program; `make run-windows`
# starts the Windows one under Wine); `make test` runs every test; `make package` makes
# the Debian package and the Windows zip in build/; `make install` installs the Linux
# program under PREFIX (/usr/local unless told), inside DESTDIR if given. Each installs
# what it is missing first (Debian; sudo when not root).
.PHONY: run run-windows test deps build native linux win32 clean fuzz fuzzers install package icons screenshots
PREFIX ?= /usr/local

run: deps-run linux
	@[ -n "$$DISPLAY" ] || { echo "make run: no display. Run it from a graphical session (DISPLAY is not set)." >&2; exit 1; }
	@echo "starting the box: build/linux/quorvast"
	@build/linux/quorvast

run-windows: deps-windows win32
	tools/run-box

test: deps native win32 fuzzers
	tools/test-session build/test-prefix sh -c 'ctest --preset native && ctest --preset win32'

deps:
	@tools/install-deps test

deps-%:
	@tools/install-deps $*

build: native linux win32

# Each build in one line; its output is in build/NAME-build.log, and on the screen when it fails.
native linux win32 fuzzers:
	@tools/step "building the $(what_$@)" build/$@-build.log \
	  sh -c 'cmake --preset $(preset_$@) && cmake --build --preset $(preset_$@)'

what_native = native build: the core, the Linux program and their tests
what_linux = Linux program
what_win32 = Windows program and its tests
what_fuzzers = fuzz targets with clang
preset_native = native
preset_linux = linux
preset_win32 = win32
preset_fuzzers = fuzz

# Through sudo when the folder to install into (or the nearest one that is there) is not
# this user's to write.
install: deps-run linux
	@target="$(DESTDIR)$(PREFIX)"; as_root=; \
	while [ ! -e "$$target" ]; do target=$$(dirname "$$target"); done; \
	if [ ! -w "$$target" ] && [ "$$(id -u)" -ne 0 ]; then \
	  echo "make install: $$target is not yours to write; installing with sudo (it may ask for your password)"; \
	  as_root=sudo; \
	fi; \
	$$as_root env DESTDIR="$(DESTDIR)" cmake --install build/linux --prefix "$(PREFIX)" --strip

# From a clean tree too: build/quorvast_<version>_<arch>.deb and build/quorvast-<version>-win32.zip,
# and build/SHA256SUMS of both. A commit packs to the same bytes wherever it is built.
package: deps-package
	rm -f build/quorvast_*.deb build/quorvast-*-win32.zip build/SHA256SUMS
	cmake --preset linux >/dev/null
	cmake --build --preset linux
	cpack --preset linux
	tools/check-deb build/quorvast_*.deb
	cmake --preset win32-package >/dev/null
	cmake --build --preset win32-package
	cpack --preset win32
	cd build && sha256sum quorvast_*.deb quorvast-*-win32.zip >SHA256SUMS && cat SHA256SUMS

# The README's pictures in docs/, taken from the two programs on a display of their own.
screenshots: deps linux win32
	tools/test-session build/screenshot-prefix tools/screenshots docs

# The icons are committed; this makes them again after a change to data/icons/quorvast.svg.
icons: deps-icons
	tools/make-icons

# `make fuzz` runs each fuzz target for a while (FUZZ_SECONDS, 60 by default). `make test`
# builds the targets too: clang, which builds them, refuses some code that GCC takes.
fuzz: deps fuzzers
	fuzz/run-fuzzers build/fuzz

# `make bench` measures the box against the floor and its peers (not part of `make test`).
.PHONY: bench
bench:
	tools/install-deps bench
	bench/run-bench

clean:
	rm -rf build
