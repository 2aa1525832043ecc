// The floor for the launcher's start-up: a plain Qt Widgets window of the same
// size holding a three-row grid, nothing else.

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(711, 417);
    QStandardItemModel model(3, 3);
    for (int row = 0; row < 3; ++row) {
        model.setItem(row, 1, new QStandardItem(QStringLiteral("8.%1").arg(row)));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("Link %1").arg(row)));
    }
    auto* grid = new QTableView(&window);
    grid->setModel(&model);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    window.show();
    return QApplication::exec();
}
