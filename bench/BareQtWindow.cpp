// A bare Qt Widgets window, 440 wide, with a title, a line of text and a button: what any Qt
// program pays to get a window laid out. Without arguments it lays the window out, prints its
// size and exits; with "show" it shows the window until it is closed.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare Qt window");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("A title"));
    layout->addWidget(new QLabel("A line of text under it"));
    layout->addWidget(new QPushButton("A button"));
    window.setFixedWidth(440);
    window.adjustSize();
    if (argc > 1 && std::strcmp(argv[1], "show") == 0) {
        window.show();
        return application.exec();
    }
    std::printf("window %dx%d\n", window.width(), window.height());
    return 0;
}
