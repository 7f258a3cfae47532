// The kick scooter, built from a unit box, a unit cylinder and a ring.

#include "vehiclemodel.h"

#include <GL/glut.h>

#include <cstdlib>

#include "vehicleviewer.h"

double wheelAngle = 0.0;
float steeringAngle = 0.0f;
float steeringStep = 0.5f;
GLUquadric* sideQuadric = nullptr;
GLUquadric* capQuadric = nullptr;

void VehicleViewer::drawBox() {
    glutSolidCube(1.0);
}

// A ring around the z axis covering the radii from inner to 2 * outer - inner.
void VehicleViewer::drawRing(double inner, double outer) {
    glutSolidTorus(outer - inner, outer, 18, 20);
}

// Radius 0.5 from z = 0 to z = 1; the caps keep the disk's own +z facing.
void VehicleViewer::drawCylinder(bool capped) {
    if (sideQuadric == nullptr) {
        sideQuadric = gluNewQuadric();
    }
    if (capQuadric == nullptr) {
        capQuadric = gluNewQuadric();
    }
    gluCylinder(sideQuadric, 0.5, 0.5, 1.0, 8, 1);
    if (capped) {
        glPushMatrix();
        gluDisk(capQuadric, 0.0, 0.5, 8, 1);
        glTranslated(0.0, 0.0, 1.0);
        gluDisk(capQuadric, 0.0, 0.5, 8, 1);
        glPopMatrix();
    }
}

// A wheel around the z axis, its tyre's outer edge at radius 1.25.
void VehicleViewer::drawWheel() {
    glPushMatrix();

    glPushMatrix();
    glColor3f(0.9f, 0.9f, 0.9f);
    glScalef(0.4f, 0.4f, 1.0f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix();
    glColor3f(0.9f, 0.9f, 0.9f);
    if (animate) {
        wheelAngle += 1.0;
    }
    if (wheelAngle > 360.0) {
        wheelAngle -= 360.0;
    }
    glRotatef(static_cast<GLfloat>(wheelAngle), 0.0f, 0.0f, 1.0f);
    const int spokes = 10;
    for (int i = 0; i < spokes; ++i) {
        glPushMatrix();
        const int spokeDegrees = i * 360 / spokes; // whole degrees: 0, 36, ..., 324
        glRotatef(static_cast<GLfloat>(spokeDegrees), 0.0f, 0.0f, 1.0f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glScalef(0.1f, 0.1f, 0.75f);
        drawCylinder(false);
        glPopMatrix();
    }
    glPopMatrix();

    drawRing(0.7, 0.8); // rim, in the spokes' grey

    glColor3f(0.1f, 0.1f, 0.1f);
    drawRing(0.75, 1.0); // tyre

    glPopMatrix();
}

// Fork, handlebar, cross bars, lamp and front wheel, upwards from the axle.
void VehicleViewer::drawFrontAssembly() {
    glColor3f(0.5f, 0.8f, 0.8f);

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 0.07f);
    glScalef(0.05f, 0.9f, 0.05f);
    glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.07f);
    glScalef(0.05f, 0.9f, 0.05f);
    glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
    drawCylinder(false);
    glPopMatrix();

    glPushMatrix(); // handlebar
    glColor3f(1.0f, 0.5f, 0.5f);
    glTranslatef(0.0f, 0.9f, 0.0f);
    glScalef(0.075f, 0.075f, 0.5f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix(); // upper cross bar
    glColor3f(0.5f, 0.8f, 0.8f);
    glTranslatef(0.0f, 0.6f, 0.0f);
    glScalef(0.05f, 0.05f, 0.15f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    drawCylinder(false);
    glPopMatrix();

    glPushMatrix(); // lower cross bar
    glTranslatef(0.0f, 0.3f, 0.0f);
    glScalef(0.05f, 0.05f, 0.15f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    glColor3f(0.5f, 0.8f, 0.8f);
    drawCylinder(false);
    glPopMatrix();

    glPushMatrix(); // lamp, on the front (-x) side of the column
    glTranslatef(-0.025f, 0.3f, 0.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glScalef(0.1f, 0.1f, 0.075f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix();
    glScalef(0.2f, 0.2f, 0.2f);
    drawWheel();
    glPopMatrix();
}

// The whole vehicle: front axle at the origin, the deck towards +x, y up.
void VehicleViewer::drawVehicle() {
    glPushMatrix();
    if (animate) {
        // The swing turns at the ends, where the angle's whole part passes 45.
        steeringAngle += steeringStep;
        if (std::abs(static_cast<int>(steeringAngle)) > 45) {
            steeringStep = -steeringStep;
        }
    }
    glRotatef(steeringAngle, 0.0f, 1.0f, 0.0f);
    drawFrontAssembly();
    glPopMatrix();

    glPushMatrix(); // rear wheel
    glTranslatef(0.8f, 0.0f, 0.0f);
    glScalef(0.2f, 0.2f, 0.2f);
    drawWheel();
    glPopMatrix();

    glColor3f(0.5f, 0.8f, 0.8f);

    glPushMatrix(); // deck
    glTranslatef(0.4f, 0.0f, 0.0f);
    glScalef(0.25f, 0.05f, 0.2f);
    drawBox();
    glPopMatrix();

    glPushMatrix(); // rail beside the deck
    glTranslatef(0.5f, 0.0f, -0.07f);
    glScalef(0.25f, 0.05f, 0.05f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix(); // rail reaching the rear axle
    glTranslatef(0.5f, 0.0f, 0.07f);
    glScalef(0.3f, 0.05f, 0.05f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix(); // down tube, from the column down to the deck
    glTranslatef(0.0f, 0.6f, 0.0f);
    glRotatef(62.0f, 0.0f, 0.0f, -1.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glScalef(0.1f, 0.05f, 0.7f);
    drawCylinder(true);
    glPopMatrix();

    glPushMatrix(); // red reflector beside the rear tyre
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex3f(0.84f, -0.05f, 0.1f);
    glVertex3f(0.84f, -0.05f, 0.05f);
    glVertex3f(0.84f, 0.05f, 0.075f);
    glEnd();
    glPopMatrix();
}
