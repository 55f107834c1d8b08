#include "companies/frmElimina.h"

#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "framework/tqExplorerBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

frmElimina::frmElimina(QWidget *parent)
    : FinestraSchedaAzienda(QStringLiteral("frmElimina"), ArchivioAziende::TitoloElimina, 9000, 4800, parent)
{
    m_griglia->addWidget(
        etichetta(QStringLiteral("etcLabel0"),
                  QStringLiteral("Attenzione!\r\n\r\nContinuando, l'attuale azienda in linea sarà definitivamente "
                                 "eliminata.")),
        0, 0);
    m_griglia->addWidget(
        etichetta(QStringLiteral("etcLabel1"),
                  QStringLiteral("Per eseguire l'eliminazione digitare esattamente '26204' e premere OK:")),
        1, 0);
    txtDescrizione = new QLineEdit(m_card);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtDescrizione->setAlignment(Qt::AlignCenter);
    txtDescrizione->setMaxLength(5);
    // Digits only (the field descriptor keeps the box's validator for itself).
    connect(txtDescrizione, &QLineEdit::textChanged, txtDescrizione, [this](const QString &testo) {
        QString cifre;
        for (const QChar c : testo)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                cifre += c;
        if (cifre != testo) {
            const int cursore = txtDescrizione->cursorPosition() - int(testo.size() - cifre.size());
            txtDescrizione->setText(cifre);
            txtDescrizione->setCursorPosition(qBound(0, cursore, int(cifre.size())));
        }
    });
    m_griglia->addWidget(txtDescrizione, 2, 0);
    m_griglia->setRowStretch(3, 1);
    creaFrame();
}

void frmElimina::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = 1;
}

void frmElimina::InizializzaInput(DatiScheda &aDati)
{
    aDati[0].ControlloAssociato(txtDescrizione);
    aDati[0].Etichetta(QStringLiteral("Denominazione"));
    aDati[0].TipoInput(cDato::InputCifre);
    aDati[0].LunghezzaMassima(5);
}

void frmElimina::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (txtDescrizione->text().trimmed() != ArchivioAziende::ConfermaEliminazione) {
        tqSistema::Messaggio(
            QStringLiteral("Eliminazione azienda NON effettuata: la denominazione inserita non coincide!"),
            tqSistema::vbInformation, windowTitle());
        txtDescrizione->setFocus();
        Annulla = true;
    }
}

void frmElimina::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    (void)ArchivioAziende::EliminaAzienda();
}
