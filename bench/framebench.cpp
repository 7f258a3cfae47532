// The cost of a frame in a real freeglut window on Mesa: the empty frame
// (clear and swap) and the viewer's frame filled, in wireframe and culled, in
// alternated rounds at 400 x 400, and the empty and filled frames at four
// window sizes, each case first checked, by GL's feedback of one of its
// frames, to draw what its name says; then the heap allocations of a
// steady-state frame by the library that made them, and the time from process
// start to the first frame on screen, with Mesa's shader cache and without.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "allocationcounter.h"
#include "driver/viewerprocess.h"
#include "facts/viewerfacts.h"
#include "gl/glfeedback.h"
#include "vehicleviewer.h"
#include "x/xsession.h"

namespace {

using namespace testsupport;

constexpr int rounds = 5;
constexpr int windowSizes[] = {200, 400, 800, 1600};

// What a frame hands GL, as its case's name says: nothing, the viewer's
// frame filled, in wireframe, or culled. The case's name is this one's.
enum class Drawing { nothing, filled, wireframe, culled };

const char* nameOf(Drawing drawing) {
    switch (drawing) {
    case Drawing::nothing:
        return "empty";
    case Drawing::filled:
        return "viewer";
    case Drawing::wireframe:
        return "viewer-wireframe";
    case Drawing::culled:
        return "viewer-culled";
    }
    return "";
}

// A case: what it must draw, then how it draws.
struct FrameCase {
    Drawing drawing;
    bool drawsViewer;
    GLenum polygonMode;
    bool cull;
    const char* name() const {
        return nameOf(drawing);
    }
};
constexpr FrameCase frameCases[] = {
    {Drawing::nothing, false, GL_FILL, false},
    {Drawing::filled, true, GL_FILL, false},
    {Drawing::wireframe, true, GL_LINE, false},
    {Drawing::culled, true, GL_FILL, true},
};

VehicleViewer* viewer = nullptr;
bool setUpFailed = false; // a case found that it would not draw what its name says

// Resizes the window through GLUT, which then reshapes the viewer.
void resizeWindow(int size) {
    glutReshapeWindow(size, size);
    for (int i = 0;
         i < 2000 && (glutGet(GLUT_WINDOW_WIDTH) != size || glutGet(GLUT_WINDOW_HEIGHT) != size);
         ++i) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void setUpViewer(const FrameCase& frame, int size) {
    resizeWindow(size);
    viewer->init();
    viewer->reshape(static_cast<unsigned int>(size), static_cast<unsigned int>(size));
    viewer->animate = true;
    glPolygonMode(GL_FRONT_AND_BACK, frame.polygonMode);
    if (frame.cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// One frame of a case, as it is timed.
void drawFrame(const FrameCase& frame) {
    if (frame.drawsViewer) {
        viewer->display();
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewer->swapBuffers();
    }
}

// What one frame of a case hands GL to rasterise, as GL's feedback mode
// reports it with the state the case left: after culling, with the polygon
// mode applied, vertices in window pixels. The animation is held still while
// capturing, so that two captures in a row show the same moment.
struct Drawn {
    std::vector<FeedbackPrimitive> polygons, lines, points;
};

Drawn drawnBy(const FrameCase& frame, int size) {
    setUpViewer(frame, size);
    viewer->animate = false;
    const auto all = captureFeedbackAsSeen([&] { drawFrame(frame); });
    viewer->animate = true;
    return {primitivesOfKind(all, FeedbackPrimitive::polygon),
            primitivesOfKind(all, FeedbackPrimitive::line),
            primitivesOfKind(all, FeedbackPrimitive::point)};
}

// What a case is measured against: the viewer's frame with every polygon
// filled and none culled, set up here and not taken from the cases.
constexpr FrameCase fullFrame = {Drawing::filled, true, GL_FILL, false};

size_t frontFacing(const std::vector<FeedbackPrimitive>& polygons) {
    return static_cast<size_t>(std::count_if(polygons.begin(), polygons.end(),
                                             [](const auto& p) { return signedArea(p) > 0; }));
}

// The polygons that lie wholly inside the window: where its edges cut one,
// GL hands on the pieces, and in wireframe draws no line along the cut.
std::vector<FeedbackPrimitive> uncut(const std::vector<FeedbackPrimitive>& polygons, int size) {
    const auto onBorder = [&](const FeedbackVertex& v) {
        const double margin = 1e-3;
        return v.x < margin || v.x > size - margin || v.y < margin || v.y > size - margin ||
               v.z < margin || v.z > 1 - margin;
    };
    std::vector<FeedbackPrimitive> inside;
    std::copy_if(polygons.begin(), polygons.end(), std::back_inserter(inside), [&](const auto& p) {
        return std::none_of(p.vertices.begin(), p.vertices.end(), onBorder);
    });
    return inside;
}

// How many of the polygons have none of their edges among the lines.
size_t unoutlined(const std::vector<FeedbackPrimitive>& polygons,
                  const std::vector<FeedbackPrimitive>& lines) {
    using Point = std::array<double, 3>;
    const auto edge = [](const FeedbackVertex& a, const FeedbackVertex& b) {
        const Point p{a.x, a.y, a.z};
        const Point q{b.x, b.y, b.z};
        return p < q ? std::pair{p, q} : std::pair{q, p};
    };
    std::set<std::pair<Point, Point>> edges;
    for (const FeedbackPrimitive& line : lines) {
        edges.insert(edge(line.vertices[0], line.vertices[1]));
    }
    return static_cast<size_t>(
        std::count_if(polygons.begin(), polygons.end(), [&](const FeedbackPrimitive& polygon) {
            const auto& v = polygon.vertices;
            for (size_t i = 0; i < v.size(); ++i) {
                if (edges.count(edge(v[i], v[(i + 1) % v.size()])) > 0) {
                    return false;
                }
            }
            return true;
        }));
}

std::string counted(const Drawn& drawn) {
    return std::to_string(drawn.polygons.size()) + " polygons (" +
           std::to_string(frontFacing(drawn.polygons)) + " front-facing), " +
           std::to_string(drawn.lines.size()) + " lines, " + std::to_string(drawn.points.size()) +
           " points";
}

std::map<std::string, Drawn> drawnAt400; // by case, for the report

// Checks, before a case is timed, that its frame draws what the case's name
// says, against the full frame at the same size; leaves the case set up.
// Returns what differs, or nothing.
std::string setUpFault(const FrameCase& frame, int size) {
    const Drawn full = drawnBy(fullFrame, size);
    const Drawn drawn = drawnBy(frame, size);
    if (size == viewerSize) {
        drawnAt400[frame.name()] = drawn;
    }
    const size_t fullPolygons = full.polygons.size();
    const size_t fullLines = full.lines.size();
    const size_t polygons = drawn.polygons.size();
    const size_t lines = drawn.lines.size();
    const bool noPoints = drawn.points.empty();
    std::string expected;
    bool same = false;
    switch (frame.drawing) {
    case Drawing::nothing:
        expected = "nothing";
        same = polygons == 0 && lines == 0 && noPoints;
        break;
    case Drawing::filled:
        expected = "the full frame's " + std::to_string(fullPolygons) + " polygons and " +
                   std::to_string(fullLines) + " lines";
        same = polygons == fullPolygons && lines == fullLines && noPoints;
        break;
    case Drawing::wireframe: {
        const auto inside = uncut(full.polygons, size);
        const size_t bare = unoutlined(inside, drawn.lines);
        expected = "only lines, outlining each of the " + std::to_string(inside.size()) +
                   " polygons of the full frame's " + std::to_string(fullPolygons) +
                   " that the window's edges do not cut";
        same = polygons == 0 && bare == 0 && noPoints;
        if (!same) {
            expected += " (" + std::to_string(bare) + " have no edge drawn)";
        }
        break;
    }
    case Drawing::culled:
        expected = "the " + std::to_string(frontFacing(full.polygons)) +
                   " front-facing polygons of the full frame's " + std::to_string(fullPolygons) +
                   ", and its " + std::to_string(fullLines) + " lines";
        same = polygons == frontFacing(full.polygons) && polygons < fullPolygons &&
               lines == fullLines && noPoints;
        break;
    }
    if (same) {
        return "";
    }
    return std::string(frame.name()) + " at " + std::to_string(size) + " x " +
           std::to_string(size) + ": expected " + expected + "; counted " + counted(drawn);
}

void drawFrames(benchmark::State& state, const FrameCase& frame, int size) {
    if (const std::string fault = setUpFault(frame, size); !fault.empty()) {
        setUpFailed = true;
        state.SkipWithError(fault.c_str());
        return;
    }
    for (auto _ : state) {
        drawFrame(frame);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::string roundName(int round, const FrameCase& frame) {
    return "round" + std::to_string(round) + "/" + frame.name();
}
std::string sizeName(int size, const FrameCase& frame) {
    return "size" + std::to_string(size) + "/" + frame.name();
}

void registerBenchmarks() {
    for (int round = 1; round <= rounds; ++round) {
        for (const FrameCase& frame : frameCases) {
            benchmark::RegisterBenchmark(roundName(round, frame).c_str(), drawFrames, frame, 400)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (int size : windowSizes) {
        for (const FrameCase& frame : {frameCases[0], frameCases[1]}) {
            benchmark::RegisterBenchmark(sizeName(size, frame).c_str(), drawFrames, frame, size)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Prints the usual table and keeps each benchmark's wall time per frame.
class FrameReporter : public benchmark::ConsoleReporter {
  public:
    FrameReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> microseconds;
};

void reportRatios(FrameReporter& reporter) {
    std::printf("\nTime is wall time per frame, glFinish included; CPU is the CPU time of\n"
                "the benchmark's own thread only, without llvmpipe's rasteriser threads and\n"
                "the X server. Debian builds libbenchmark without NDEBUG, hence its DEBUG\n"
                "warning: that touches only the library's own bookkeeping between frames,\n"
                "not the frames measured.\n");
    std::printf("\nFrame time / empty frame at 400 x 400, over %d alternated rounds:\n", rounds);
    std::printf("  %-18s %8s %8s %8s\n", "frame", "median", "min", "max");
    for (const FrameCase& frame : frameCases) {
        std::vector<double> ratios;
        for (int round = 1; round <= rounds; ++round) {
            const double empty = reporter.microseconds[roundName(round, frameCases[0])];
            const double time = reporter.microseconds[roundName(round, frame)];
            if (empty > 0 && time > 0) { // both measured: no filter left them out
                ratios.push_back(time / empty);
            }
        }
        if (ratios.empty()) {
            continue;
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %-18s %8.2f %8.2f %8.2f\n", frame.name(), ratios[ratios.size() / 2],
                    ratios.front(), ratios.back());
    }

    std::printf("\nBy window size (square):\n");
    std::printf("  %-6s %12s %12s %8s\n", "pixels", "empty (us)", "viewer (us)", "ratio");
    for (int size : windowSizes) {
        const double empty = reporter.microseconds[sizeName(size, frameCases[0])];
        const double full = reporter.microseconds[sizeName(size, frameCases[1])];
        if (empty <= 0 || full <= 0) {
            continue;
        }
        std::printf("  %-6d %12.0f %12.0f %8.2f\n", size, empty, full, full / empty);
    }
}

// How many triangles a frame hands to the rasteriser, as GL's feedback mode
// reports them, and how many of those the four rings (tyres and rims) make.
void reportGeometry() {
    setUpViewer(frameCases[1], 400);
    const auto countPolygons = [](const std::function<void()>& draw) {
        return primitivesOfKind(captureFeedback(draw), FeedbackPrimitive::polygon).size();
    };
    const size_t frame = countPolygons([] { viewer->display(); });
    const size_t rings = countPolygons([] {
        for (int ring = 0; ring < 2; ++ring) {
            viewer->drawRing(0.7, 0.8);
            viewer->drawRing(0.75, 1.0);
        }
    });
    std::printf("\nPolygons per frame: %zu, of which the four rings make %zu\n", frame, rings);

    // In the view the frames are timed in, the window's edges cut a few
    // triangles, each handed on in two pieces: hence a few more than above.
    std::printf("\nWhat a frame of each case hands GL at %d x %d in the view it is timed in,\n"
                "as its set-up check counted:\n",
                viewerSize, viewerSize);
    for (const FrameCase& frameCase : frameCases) {
        if (const auto drawn = drawnAt400.find(frameCase.name()); drawn != drawnAt400.end()) {
            std::printf("  %-18s %s\n", frameCase.name(), counted(drawn->second).c_str());
        }
    }
}

// Which part of the system a shared object belongs to.
std::string partOf(const std::string& object) {
    const auto has = [&](const char* text) { return object.find(text) != std::string::npos; };
    if (object == "the viewer") {
        return "the viewer";
    }
    if (has("libglut")) {
        return "freeglut";
    }
    if (has("libGLU")) {
        return "GLU";
    }
    if (has("libGL") || has("libOpenGL") || has("gallium") || has("dri") || has("libLLVM") ||
        has("glapi")) {
        return "GL and its driver";
    }
    if (has("libX") || has("libxcb")) {
        return "X";
    }
    return "other";
}

void reportAllocations() {
    setUpViewer(frameCases[1], 400);
    for (int i = 0; i < 100; ++i) {
        viewer->display();
    }
    const int frames = 2000;
    startCountingAllocations();
    for (int i = 0; i < frames; ++i) {
        viewer->display();
    }
    glFinish();
    const std::map<std::string, long> byObject = stopCountingAllocations();

    std::map<std::string, long> byPart = {
        {"the viewer", 0}, {"freeglut", 0}, {"GLU", 0}, {"GL and its driver", 0}, {"X", 0}};
    long all = 0;
    for (const auto& [object, count] : byObject) {
        byPart[partOf(object)] += count;
        all += count;
    }
    std::printf("\nHeap allocations per steady-state frame (%d frames), by who asked:\n", frames);
    for (const char* part : {"the viewer", "freeglut", "GLU", "GL and its driver", "X", "other"}) {
        if (byPart.count(part) == 0) {
            continue;
        }
        std::printf("  %-20s %8.2f", part, double(byPart[part]) / frames);
        const char* separator = "   ";
        for (const auto& [object, count] : byObject) {
            if (partOf(object) == part && object != part) {
                std::printf("%s%s %.2f", separator, object.c_str(), double(count) / frames);
                separator = ", ";
            }
        }
        std::printf("\n");
    }
    std::printf("  %-20s %8.2f\n", "all", double(all) / frames);
}

// From fork to the first frame on screen (the slab's green in the window),
// in milliseconds, sorted.
std::vector<double> startUpTimes(XSession& x, int runs) {
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ViewerProcess process;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            // The window opens at the screen's top left with no window
            // manager; one pixel of the slab tells that a frame is there.
            const Picture screen = x.grabScreen(100, 300, 1, 1);
            if (screen.width > 0 && screen.at(0, 0).green > 150 && screen.at(0, 0).red < 150) {
                milliseconds.push_back(std::chrono::duration<double, std::milli>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } // ending the process closes its window before the next run
    std::sort(milliseconds.begin(), milliseconds.end());
    return milliseconds;
}

void reportStartUp() {
    glutHideWindow(); // the benchmark's own window stands where the viewer's opens
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
    XSession x;
    const int runs = 5;
    std::printf("\nTime from process start to the first frame on screen (median of %d):\n", runs);
    startUpTimes(x, 1); // fills Mesa's shader cache, if it was empty
    const std::vector<double> warm = startUpTimes(x, runs);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const std::vector<double> cold = startUpTimes(x, runs);
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    for (const auto& [what, times] :
         {std::pair{"shader cache warm", warm}, std::pair{"shader cache off", cold}}) {
        if (times.size() < runs) {
            std::printf("  %-18s the viewer showed no frame within 10 s\n", what);
            continue;
        }
        std::printf("  %-18s %6.1f ms (%.1f to %.1f)\n", what, times[times.size() / 2],
                    times.front(), times.back());
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    VehicleViewer frameViewer;
    viewer = &frameViewer;
    frameViewer.openWindow(viewerTitle, true, viewerSize, viewerSize);
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent(); // map and expose the window
    }

    registerBenchmarks();
    FrameReporter reporter; // plain text: the figures are meant to be quoted
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reportRatios(reporter);
    reportGeometry();
    reportAllocations();
    reportStartUp();
    benchmark::Shutdown();
    // The window, and so its GL context, goes before the process exits: a
    // driver may crash tearing down a context still alive.
    glutExit();
    return setUpFailed ? 1 : 0;
}
