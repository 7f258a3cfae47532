#pragma once

#include "glutapplication.h"

// Shows the animated kick scooter on its slab beside the axis lines, turned by
// drags and driven by single keys.
class VehicleViewer : public GlutApplication {
  public:
    void init() override;
    void reshape(unsigned int width, unsigned int height) override;
    void display() override;
    void keyPressed(unsigned char key) override;
    void idle() override;
    void dragged(double dx, double dy) override;

    // The model, drawn in immediate mode around the current matrix.
    void drawBox();
    void drawRing(double inner, double outer);
    void drawCylinder(bool capped);
    void drawWheel();
    void drawFrontAssembly();
    void drawVehicle();

    bool animate = true;
    bool spin = false;
    bool showAxes = true;

  private:
    void turnScene(double degrees);
    void loadView();

    // The scene's accumulated turn about the vertical axis, in degrees, kept
    // within (-360, 360) so that the view never drifts.
    double sceneTurn = 0.0;
};
