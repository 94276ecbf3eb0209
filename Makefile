# Varnelo: `make run` sets up, builds and starts the program; `make test` builds and runs
# every test. Both install the Debian packages that are missing first.

BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

RUN_PACKAGES  := g++ cmake make pkg-config qt6-base-dev libgl-dev libx11-dev fonts-arphic-uming
# The real-window tests run the program as a desktop does: on a session bus of its own and
# under each window manager that learners' desktops run (kwin with its Breeze decorations).
TEST_PACKAGES := $(RUN_PACKAGES) googletest libgtest-dev libgmock-dev libbenchmark-dev \
                 xvfb xauth xdotool x11-utils wmctrl desktop-file-utils dbus-daemon \
                 kwin-x11 kwin-style-breeze mutter metacity xfwm4 openbox fluxbox icewm \
                 weston xwayland qt6-wayland fonts-wqy-microhei

.PHONY: all run test bench sanitize soak setup-run setup-test clean

all: setup-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target varnelo

run: all
	./$(BUILD)/varnelo

test: setup-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVARNELO_TESTS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVARNELO_TESTS=ON -DVARNELO_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target varnelo varnelo_bench varnelo_bare_window varnelo_first_paint
	./$(BUILD)/bench/varnelo_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/startup.sh $(BUILD)

# The long random-event run: 100,000 events (VARNELO_SOAK_SEED=n repeats a run).
soak: setup-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVARNELO_TESTS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target test_soak
	VARNELO_SOAK_EVENTS=$${VARNELO_SOAK_EVENTS:-100000} ./$(BUILD)/tests/test_soak

sanitize:
	$(MAKE) test BUILD=build-sanitize \
	    CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Debug -DVARNELO_SANITIZE=ON $(CMAKE_ARGS)"

setup-run:
	@tools/ensure-packages.sh $(RUN_PACKAGES)

setup-test:
	@tools/ensure-packages.sh $(TEST_PACKAGES)

clean:
	rm -rf $(BUILD) build-sanitize
