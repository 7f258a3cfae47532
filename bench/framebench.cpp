// The cost of a frame in a real 400 x 400 freeglut window: the empty frame
// (clear and swap), the viewer's frame filled, wireframe and culled; then the
// heap allocations of a steady-state frame and the time to the first frame.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "allocationcounter.h"
#include "childprocess.h"
#include "vehicleviewer.h"
#include "xsession.h"

namespace {

VehicleViewer* viewer = nullptr;

void setUpViewer(GLenum polygonMode, bool cull) {
    viewer->init();
    viewer->reshape(400, 400);
    viewer->animate = true;
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    if (cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void countFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void emptyFrame(benchmark::State& state) {
    setUpViewer(GL_FILL, false);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewer->swapBuffers();
        glFinish();
    }
    countFrames(state);
}

void viewerFrame(benchmark::State& state, GLenum polygonMode, bool cull) {
    setUpViewer(polygonMode, cull);
    for (auto _ : state) {
        viewer->display();
        glFinish();
    }
    countFrames(state);
}

BENCHMARK(emptyFrame)->Name("frame/empty")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewerFrame, filled, GL_FILL, false)
    ->Name("frame/viewer")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewerFrame, wireframe, GL_LINE, false)
    ->Name("frame/viewer-wireframe")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewerFrame, culled, GL_FILL, true)
    ->Name("frame/viewer-culled")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps each benchmark's time per frame.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                timePerFrame[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> timePerFrame;
};

void reportAllocations() {
    setUpViewer(GL_FILL, false);
    for (int i = 0; i < 100; ++i) {
        viewer->display();
    }
    const int frames = 10000;
    startCountingAllocations();
    for (int i = 0; i < frames; ++i) {
        viewer->display();
    }
    glFinish();
    const AllocationCount count = stopCountingAllocations();
    std::printf("\nHeap allocations per steady-state frame (%d frames):\n", frames);
    std::printf("  the viewer's own code    %.2f\n", double(count.own) / frames);
    std::printf("  GL, GLU and GLUT         %.2f\n", double(count.all - count.own) / frames);
}

// From fork to the first frame on screen: the slab's green in the window.
void reportStartUp() {
    glutHideWindow(); // the benchmark's own window stands where the viewer's opens
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
    XSession x;
    std::vector<double> milliseconds;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ViewerProcess process;
        double shown = -1;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            // The window opens at (-1, -1) on a screen with no window manager;
            // one pixel of the slab tells that a frame is there.
            const Picture screen = x.grabScreen(100, 300, 1, 1);
            if (screen.width > 0 && screen.at(0, 0).green > 150 && screen.at(0, 0).red < 150) {
                shown = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  start)
                            .count();
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (shown < 0) {
            std::printf("\nThe viewer showed no frame within 10 s\n");
            return;
        }
        milliseconds.push_back(shown);
    } // ending the process closes its window before the next run
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("\nTime from process start to the first frame on screen: %.1f ms (median of "
                "%zu, %.1f to %.1f)\n",
                milliseconds[milliseconds.size() / 2], milliseconds.size(), milliseconds.front(),
                milliseconds.back());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    VehicleViewer frameViewer;
    viewer = &frameViewer;
    frameViewer.openWindow("Velmora, Ivo Tarquel, 318466", true, 400, 400);
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent(); // map and expose the window
    }

    RatioReporter reporter; // plain text: the figures are meant to be quoted
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double empty = reporter.timePerFrame["frame/empty"];
    if (empty > 0) {
        std::printf("\nFrame time / empty frame:\n");
        for (const auto& [name, time] : reporter.timePerFrame) {
            std::printf("  %-24s %.2f\n", name.c_str(), time / empty);
        }
    }
    reportAllocations();
    reportStartUp();
    benchmark::Shutdown();
    return 0;
}
