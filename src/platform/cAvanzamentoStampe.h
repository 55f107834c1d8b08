#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class frmAvanzamentoStampa;

// One progress window for a run that makes a print job per document (a
// folder of PDF files, one per invoice): while it lives, the print jobs
// started show no progress window of their own. The run gives its progress
// by document and asks Interrotta between documents, so that Annulla stops
// the run after the document in hand. Runs do not nest: a second one made
// while the first lives shows no window and answers the first one's Annulla.
class cAvanzamentoStampe
{
public:
    cAvanzamentoStampe(QWidget *proprietario, const QString &titolo, int totale);
    ~cAvanzamentoStampe();
    cAvanzamentoStampe(const cAvanzamentoStampe &) = delete;
    cAvanzamentoStampe &operator=(const cAvanzamentoStampe &) = delete;

    // The documents done out of the total.
    void ImpostaAvanzamento(int fatti);
    // True once the user pressed Annulla (or Esc, or closed the window).
    bool Interrotta() const;

    // True while a run's progress window stands for the print jobs.
    static bool InCorso();

private:
    QPointer<frmAvanzamentoStampa> m_form;
    cAvanzamentoStampe *m_esterno = nullptr; // the run this one is nested in
    int m_totale = 0;
    int m_percentoMostrato = 0;
};
