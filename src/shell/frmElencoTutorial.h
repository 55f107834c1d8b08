#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// "Elenco Tutorial On Line": the tutorial index page shipped beside the
// program ("Tutorial/Tutorial.htm" of the program folder) in the browser
// "www"; only "&Chiudi" (or Esc) closes it.
class frmElencoTutorial : public QDialog
{
    Q_OBJECT

public:
    explicit frmElencoTutorial(QWidget *parent = nullptr);

    static QString PaginaTutorial();

    // The card emptied for a new entry: the page is loaded.
    void SchedaAzzera();
    // The card shown: no OK button, "&Chiudi" takes the focus.
    void SchedaVisualizza();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTextBrowser *m_www = nullptr;
    bool m_preparata = false;
};
