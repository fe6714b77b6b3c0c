#pragma once
// The pictures of the program, drawn at start-up (no image files are read).

#include <QIcon>
#include <QPixmap>

#include <vector>

// ImageList1 of the main window, 16 x 16: 0 the workspace header while collapsed, 1 while
// expanded, 2 a laboratory series, 3 an ordinary series, 4 a static model, 5 a dynamic model.
std::vector<QIcon> WorkSpacePictures();
// ImageList2 of the main window, 20 x 20, the navigation tree: 0 data, 1 loading, 2 loading and
// transformation, 3 statistics, 4 correlation, 5 fragments, 6 identification, 7 data
// preparation, 8 X-Y.
std::vector<QIcon> NavigationPictures();
// The logo of the About box and of the HTML reports, and the size both show it at (pixels).
QPixmap ProgramLogo(int size);
inline constexpr int kProgramLogoSize = 96;
// The filter picture of the model table's captions, 16 x 16.
QPixmap FilterPicture();
// The 30 pictures of the busy animation, `size` x `size`: a ring of dots whose bright head turns
// once round in the 30 pictures.
std::vector<QPixmap> BusyAnimationPictures(int size, int count);
