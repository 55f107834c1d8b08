#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QString>
#include <QWidget>

class QTextBrowser;

// "Elenco Tutorial On Line": the tutorial index page shipped beside the
// program ("Tutorial/Tutorial.htm" of the program folder) in the browser
// "www". The window is covered by its frame, with one input card corInput0
// and no list: the frame opens the card at once; its OK is hidden and only
// "&Chiudi" (or Esc) closes the window. Without the page the card says that
// the list is not available.
class frmElencoTutorial : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmElencoTutorial(QWidget *parent = nullptr);
    ~frmElencoTutorial() override;

    static QString PaginaTutorial();
    // Shown in the card when this installation has no tutorial page.
    static QString TestoSenzaElenco()
    {
        return QStringLiteral("L'elenco dei tutorial non è disponibile in questa installazione.");
    }

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // Frame events: the card emptied for a new entry loads the page; the card
    // shown has no OK button, and "&Chiudi" takes the focus.
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

private:
    QTextBrowser *m_www = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
