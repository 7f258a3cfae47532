#pragma once

// The icon the viewer gives its window on X (windowicon.cpp): the images one
// after the other, each its width, its height and its pixels as ARGB, one a
// long, as the _NET_WM_ICON property holds them.
extern const unsigned long windowIcon[];
extern const unsigned long windowIconLength;
