#pragma once

#include <GL/glut.h>
#include <gtest/gtest.h>

#include "gl/glstate.h"
#include "gl/glwindow.h"
#include "vehiclemodel.h"
#include "vehicleviewer.h"

// A viewer that counts the frames GLUT asks it for.
class CountingViewer : public VehicleViewer {
  public:
    void display() override {
        ++frames;
        VehicleViewer::display();
    }
    int frames = 0;
};

// A fresh viewer on the test window, with GL state reset and the model's
// animation back at its starting values.
class ViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::ensureTestWindow();
        testsupport::resetGlState();
        wheelAngle = 0.0;
        steeringAngle = 0.0f;
        steeringStep = 0.5f;
        viewer = std::make_unique<CountingViewer>();
    }

    // init and the first reshape, as GLUT delivers them.
    void startViewer() {
        viewer->init();
        viewer->reshape(400, 400);
    }

    std::unique_ptr<CountingViewer> viewer;
};
