// What the socket builtins need from the process before any program runs.
#pragma once

// Makes a write to a socket or pipe whose reader has gone fail with EPIPE
// instead of ending the process. Programs started from qel get the default
// reaction back when they execute.
void sockstrt();
