/*
 * Deletes the company in line after the user has typed a fixed confirmation code. The constructor
 * builds one card with a warning and a box that keeps only digits. SchedaValidate compares the
 * text with the expected code when the whole card is checked, and SchedaConferma, which tests
 * nothing itself, carries out the deletion and reports the outcome.
 */
#include "companies/frmElimina.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "companies/SchedaAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmElimina::frmElimina(QWidget *parent)
    : FinestraRecord(SchedaAzienda::Forma(QStringLiteral("frmElimina"), ArchivioAziende::TitoloElimina, NumeroDati),
                     parent)
{
    QGridLayout *griglia = SchedaAzienda::Crea(this);
    QWidget *card = griglia->parentWidget();
    griglia->addWidget(
        SchedaAzienda::ACapo(Etichetta(card, 0,
                                       QStringLiteral("Attenzione!\r\n\r\nContinuando, l'attuale azienda in linea "
                                                      "sarà definitivamente eliminata."))),
        0, 0);
    griglia->addWidget(
        SchedaAzienda::ACapo(Etichetta(
            card, 1, QStringLiteral("Per eseguire l'eliminazione digitare esattamente '26204' e premere OK:"))),
        1, 0);
    txtDescrizione = new QLineEdit(card);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtDescrizione->setAlignment(Qt::AlignCenter);
    // Five characters are the length of the code shown in the label and of the field's lunghezza
    // below; a longer code would need all of them changed.
    txtDescrizione->setMaxLength(5);
    // Digits only (the field descriptor keeps the box's validator for itself).
    connect(txtDescrizione, &QLineEdit::textChanged, txtDescrizione, [this](const QString &testo) {
        QString cifre;
        for (const QChar c : testo)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                cifre += c;
        // Setting the text fires this handler again. The second call finds digits only and stops
        // here, so the recursion ends after one step.
        if (cifre != testo) {
            // The cursor moves back by the number of characters dropped. Typing "a" inside "26"
            // gives "2a6" with the cursor at 2; one character goes, and the cursor lands at 1,
            // between the digits.
            const int cursore = txtDescrizione->cursorPosition() - int(testo.size() - cifre.size());
            txtDescrizione->setText(cifre);
            txtDescrizione->setCursorPosition(qBound(0, cursore, int(cifre.size())));
        }
    });
    griglia->addWidget(txtDescrizione, 2, 0);
    griglia->setRowStretch(3, 1);
    CreaFrame();
}

void frmElimina::InizializzaInput(DatiScheda &aDati)
{
    const DefinizioneDato definizioni[] = {
        {.n = DatoConferma,
         .controllo = "txtDescrizione",
         .etichetta = "Denominazione",
         .tipoInput = cDato::InputCifre,
         .lunghezza = 5},
    };
    ApplicaDefinizioni(aDati, this, definizioni);
}

void frmElimina::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single control pass, so the user is not stopped while the code is still
    // incomplete.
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
    // Code and name are read before the deletion, because the final message needs them when the
    // company is no longer there.
    const QString codice = mDittaInLinea::CodiceAziendaInLinea();
    const QString nome = mDittaInLinea::NomeAziendaInLinea();
    // A delete that fails is told as a fault, and the window closes all the same.
    try {
        ArchivioAziende::EliminaAzienda();
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, windowTitle());
        // Leaves before the success message, and Annulla is not set.
        return;
    }
    tqSistema::Messaggio(ArchivioAziende::MessaggioAziendaEliminata(codice, nome), tqSistema::vbInformation,
                         windowTitle());
}
