#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QWidget>

class QCheckBox;
class QTextEdit;

// "TeleAssistenza": the guarantees of a remote-support session (rtfInfo) and
// the user's consent (chkAccetto). The window is covered by its frame, with
// one input card corInput0 and no list. The frame's OK "&Connetti", enabled
// only while the box is ticked, runs the frame's save sequence: the card's
// check first offers to end a running TeamViewer session of the user
// (nothing goes on without Yes), then the confirmation starts the
// remote-support tool (TeleAssistenza.h) and the frame closes the window.
// Ctrl+F12 turns OK into "&Collega", which opens the maker's download page
// instead. Nothing is stored.
class frmTeleAssistenza : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmTeleAssistenza(QWidget *parent = nullptr);
    ~frmTeleAssistenza() override;

    // The guarantee text as rich text.
    static QString TestoGaranzia();

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // Frame events.
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    // The window's own hooks, heard before the frame's: Ctrl+F12 (download
    // mode) and the closing (QueryUnload: OK enabled, so that the frame lets
    // the user close the window while the box is unticked).
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QTextEdit *m_rtfInfo = nullptr;
    QCheckBox *m_chkAccetto = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
