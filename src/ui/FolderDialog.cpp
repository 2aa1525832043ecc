#include "FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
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

    const QFileInfo start(startFolder);
    if (!startFolder.isEmpty() && start.isDir()) {
        const QModelIndex index = m_model->index(start.absoluteFilePath());
        m_tree->setCurrentIndex(index);
        m_tree->expand(index);
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    m_tree->setFocus();
    updateOk();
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
