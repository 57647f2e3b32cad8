/*
 * Gives window tests one QApplication and a known palette, and helps them compare what a widget
 * draws. Set-up applies the light palette to the application and processes events until the
 * widgets have taken it up, so a grab made afterwards shows the appearance asked for.
 */
#include "UiTest.h"

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "Appearance.h"

namespace morlune::test {

void UiTest::SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    // Created once, by the first suite to get here, and not deleted, as Qt allows a single
    // application object at a time. QApplication keeps referring to argc and argv, hence the
    // statics.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

namespace {

// The widgets learn of a new application palette through posted events, which may post more.
void useAppearance(const QPalette& palette) {
    QApplication::setPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    const bool arrived = QTest::qWaitFor([&window] {
        const auto widgets = QApplication::allWidgets();
        return std::all_of(widgets.begin(), widgets.end(), [&window](const QWidget* widget) {
            return widget->palette().color(QPalette::Window) == window;
        });
    });
    // The assertion returns from this helper only; its caller goes on with the failure recorded.
    ASSERT_TRUE(arrived) << "the widgets did not take up the new palette";
}

}  // namespace

void UiTest::SetUp() {
    useLightAppearance();
}

void UiTest::useLightAppearance() {
    useAppearance(lightPalette());
}

void UiTest::useDarkAppearance() {
    useAppearance(darkPalette());
}

QColor UiTest::windowColor() {
    return QApplication::palette().color(QPalette::Window);
}

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance) {
    // Alpha counts like the colours: with a tolerance of 3, 252 passes for 255 and 251 does not.
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance &&
                       std::abs(actual.alpha() - expected.alpha()) <= tolerance;
    if (close) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got " << actual.name(QColor::HexArgb).toStdString() << ", expected "
           << expected.name(QColor::HexArgb).toStdString() << " (±" << tolerance << ")";
}

}  // namespace morlune::test
