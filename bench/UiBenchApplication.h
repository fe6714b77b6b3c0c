#pragma once
// The one application object of the widget benchmarks: the first benchmark that needs it makes it
// (on the offscreen platform unless one is set), the end of the run destroys it.

void CreateBenchApplication();
void DestroyBenchApplication();
