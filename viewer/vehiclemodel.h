#pragma once

#include <GL/glu.h>

// Animation state of the vehicle model and its two quadric objects, shared by
// every draw for the life of the process.
extern double wheelAngle;       // spoke turn of both wheels, degrees
extern float steeringAngle;     // front assembly's turn about y, degrees
extern float steeringStep;      // signed change of steeringAngle per frame
extern GLUquadric* sideQuadric; // cylinder walls, made on first use
extern GLUquadric* capQuadric;  // cylinder end caps, made on first use
