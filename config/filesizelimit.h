#pragma once

// Past the file-size limit (RLIMIT_FSIZE) the kernel raises SIGXFSZ, whose default action ends the
// process and takes the user's unsaved work with it. Once ignored, a write past the limit fails
// with EFBIG instead, which the writer reports as it reports a full disk. Called before every
// write that may grow a file; a handler someone else installed stays.
void IgnoreFileSizeSignal();
