#pragma once

// Makes writes to standard output and error safe whatever they are connected
// to: a pipe whose reader has gone no longer kills the process, and a closed
// standard stream is reopened on /dev/null so that no later file, such as the
// X connection, takes its descriptor and receives the program's output.
void protectStandardStreams();
