#include "FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

FolderDialog::FolderDialog(const QString& caption, const QString& startFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FolderDialog"));
    setWindowTitle(caption);
    setModal(true);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QString());

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setAccessibleName(caption);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_buttons);
    resize(360, 420);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateOk(); });

    // Without a folder to start from, the user's own folder is nearer than the file system's
    // root.
    QFileInfo start(startFolder);
    if (startFolder.isEmpty() || !start.isDir())
        start = QFileInfo(QDir::homePath());
    const QModelIndex index = m_model->index(start.absoluteFilePath());
    m_tree->setCurrentIndex(index);
    m_tree->expand(index);
    showCurrent();

    // The model lists each folder on a thread of its own: the rows above the start folder
    // arrive, and are sorted, after it was scrolled to, and push it out of sight. So the tree
    // follows it as they come, until the user takes over.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &FolderDialog::showCurrent,
            Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &FolderDialog::showCurrent,
            Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FolderDialog::showCurrent,
            Qt::QueuedConnection);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_tree->verticalScrollBar()->installEventFilter(this);

    m_tree->setFocus();
    updateOk();
}

void FolderDialog::showCurrent()
{
    if (m_following && m_tree->currentIndex().isValid())
        m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool FolderDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The tree takes its size when the dialog is shown, after the first scroll.
        if (watched == m_tree->viewport())
            QMetaObject::invokeMethod(this, &FolderDialog::showCurrent, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        m_following = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QString FolderDialog::selectedFolder() const
{
    const QModelIndex current = m_tree->currentIndex();
    return current.isValid() ? m_model->filePath(current) : QString();
}

void FolderDialog::updateOk()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_tree->currentIndex().isValid());
}

QString FolderDialog::getFolder(const QString& caption, const QString& startFolder, QWidget* parent)
{
    FolderDialog dialog(caption, startFolder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFolder();
}
