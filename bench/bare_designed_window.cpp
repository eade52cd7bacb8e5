// The main window as a bare Qt program would build it: the same controls,
// places, texts and font sizes, in the face the program shows where the
// designed one is missing, the menu bar in the desktop's font as the
// program's is, the same place on the screen, shown and activated with the
// focus on the first button, and none of the program's own machinery. Its
// start-up against the shared bare window is what the layout costs any Qt
// program; the program's against it is what the program adds.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

QFont Face(int pixels)
{
    QFont font(QStringLiteral("PT Sans"));
    font.setPixelSize(pixels);
    return font;
}

template <typename Control>
Control *Place(Control *control, int x, int y, int width, int height, int pixels)
{
    control->setGeometry(x, y, width, height);
    control->setFont(Face(pixels));
    return control;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Тренажер таблицы умножния"));
    QMenu *options = window.menuBar()->addMenu(QStringLiteral("Опции"));
    options->addAction(QStringLiteral("Свойства"));
    options->addAction(QStringLiteral("Выход"), &app, &QApplication::quit);

    auto *client = new QWidget;
    Place(new QLabel(QStringLiteral("Правильных ответов: 0"), client), 64, 312, 211, 24, 21);
    Place(new QLabel(QStringLiteral("7*8=?"), client), 144, 56, 150, 65, 56);
    Place(new QLabel(QStringLiteral("Всего ответов: 0"), client), 120, 288, 153, 24, 21);
    auto *answerButton
        = Place(new QPushButton(QStringLiteral("Ответить"), client), 384, 168, 89, 33, 13);
    Place(new QLineEdit(client), 112, 176, 177, 21, 11);
    Place(new QRadioButton(QStringLiteral("Умножение"), client), 376, 48, 113, 25, 16)
        ->setChecked(true);
    Place(new QRadioButton(QStringLiteral("Деление"), client), 376, 72, 113, 33, 16);
    Place(new QPushButton(QStringLiteral("Обнулить"), client), 384, 208, 89, 33, 13);
    Place(new QLabel(QStringLiteral("Команда тренажера, version 0.3"), client), 328, 336, 134, 17,
          11);
    window.setCentralWidget(client);
    window.setFixedSize(499, 363 + window.menuBar()->sizeHint().height());

    window.move(609, 144);
    answerButton->setFocus();
    window.show();
    window.activateWindow();
    return app.exec();
}
