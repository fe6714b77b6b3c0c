#include "ui/dialogs/fAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"
#include "ui/widgets/uImageLists.h"

TFormAbout* FormAbout = nullptr;

namespace {

constexpr int kWidth = 640;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;

// A line in the box's font (the window's) at the designed size, light unless bold.
QLabel* CentredLine(QWidget* parent, const char* name, const QString& text, int pixels, bool bold) {
  QLabel* label = MakeLabel(parent, name, text);
  QFont font = parent->font();
  font.setPixelSize(pixels);
  font.setWeight(bold ? QFont::Bold : QFont::Light);
  label->setFont(font);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAbout"));
  FormCreate();
}

TFormAbout::~TFormAbout() {
  if (FormAbout == this) FormAbout = nullptr;
}

void TFormAbout::FormCreate() {
  setWindowTitle(QStringLiteral("О программе"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // The main window's font, which a window does not take from its owner by itself.
  if (const QWidget* owner = parentWidget()) setFont(owner->font());
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = CentredLine(this, "Label1", kProgramName, 19, false);
  Label2 = CentredLine(this, "Label2", kProductName, 19, true);
  Label3 = CentredLine(this, "Label3", VersionText(), 16, false);
  Image2 = MakeLabel(this, "Image2", {});
  Image2->setPixmap(ProgramLogo(kProgramLogoSize));
  Image2->setAlignment(Qt::AlignCenter);
  Button1 = MakeButton(this, "Button1", QStringLiteral("Ok"));
  Button1->setFixedSize(kButtonWidth, kButtonHeight);
  QFont bold = Button1->font();
  bold.setBold(true);
  Button1->setFont(bold);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TFormAbout::Button1Click);

  auto* layout = VBoxOn(this, {Label1, Label2, Label3, Image2});
  layout->addLayout(HBox({nullptr, Button1, nullptr}));
  // A fixed size: the designed width (or the lines' own, were they wider) and the height the
  // lines, the logo and the button take, without an empty band above the button.
  ReserveTitleWidth(*this);
  const QSize contents = layout->totalSizeHint();
  setFixedSize(std::max(kWidth, contents.width()), contents.height());
}

void TFormAbout::Button1Click() { accept(); }

QString TFormAbout::VersionText() {
  return QStringLiteral("Версия ") + QStringLiteral(KORVEL_VERSION);
}
