#pragma once

#include <QDialog>

class QDialogButtonBox;
class QFileSystemModel;
class QTreeView;

// Picks an existing folder from a tree of folders: files are not listed. It opens on the
// starting folder, expanded down to it and in sight, when that folder exists, and on the user's
// home folder otherwise.
class FolderDialog : public QDialog
{
    Q_OBJECT
public:
    FolderDialog(const QString& caption, const QString& startFolder, QWidget* parent = nullptr);

    // The folder chosen in the tree, empty when none is.
    QString selectedFolder() const;

    QTreeView* tree() const { return m_tree; }
    QFileSystemModel* model() const { return m_model; }
    QDialogButtonBox* buttons() const { return m_buttons; }

    // Shows the dialog and waits; the chosen folder, or an empty text when the user cancels.
    static QString getFolder(const QString& caption, const QString& startFolder,
                             QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOk();
    // Scrolls the chosen folder into the middle of the tree while the user has not yet moved.
    void showCurrent();

    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    bool m_following = true;
};
