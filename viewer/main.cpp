/*
 * Creates the viewer and hands control to its run method.
 */
#include "vehicleviewer.h"

int main() {
    VehicleViewer viewer;
    viewer.run("Velmora, Ivo Tarquel, 318466", true, 400, 400);
    return 0;
}
