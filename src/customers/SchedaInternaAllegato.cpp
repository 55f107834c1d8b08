/*
 * Runs the OK of an attachment card in a fixed order: checks, storing, list update, then the
 * question about the original and the opening of the copy. Verifica stops at the first failure and
 * reports it mostly through Rifiuta; Conferma calls the window's steps only once everything has
 * passed. Nothing here sets Annulla back to false, so the caller must pass it in already cleared.
 */
#include "customers/SchedaInternaAllegato.h"

#include "common/FileAllegati.h"
#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QLabel>
#include <QUrl>

namespace SchedaInternaAllegato {

namespace {

QString Titolo(const Scheda &s)
{
    return s.finestra ? s.finestra->windowTitle() : QString();
}

// A refusal of the card: told, the focus to the control that mends it, the card kept open.
void Rifiuta(const Scheda &s, const QString &testo, QWidget *fuoco, bool &Annulla)
{
    tqSistema::Messaggio(testo, tqSistema::vbCritical, Titolo(s));
    Annulla = true;
    if (fuoco && fuoco->isEnabled() && fuoco->isVisible())
        fuoco->setFocus(Qt::OtherFocusReason);
}

bool Verifica(const Scheda &s, bool &Annulla)
{
    if (!s.fileScelto) {
        Rifiuta(s, QStringLiteral("Nessun file selezionato!"), s.sfoglia, Annulla);
        return false;
    }
    if (s.nome.isEmpty()) {
        Rifiuta(s,
                QStringLiteral("Il campo ") + s.frame->aDati(s.datoNomeFile).Etichetta() +
                    QStringLiteral(" è obbligatorio!"),
                s.campoNome, Annulla);
        return false;
    }
    // The name of a new file is checked whole, also when it was pasted: it
    // stands for a file of the attachments folder, nothing else.
    if (s.nuovo) {
        // The function answers with the reason for a refusal; an empty text means the name is
        // accepted.
        if (const QString motivo = FileAllegati::VerificaNomeAllegato(s.nome, s.estensione); !motivo.isEmpty()) {
            Rifiuta(s, motivo, s.campoNome, Annulla);
            return false;
        }
        // The dot counts towards the limit: ".docx" is five characters.
        if (s.estensione.size() > FileAllegati::LunghezzaEstensione) {
            Rifiuta(s,
                    QStringLiteral("Estensione del file \"%1\" troppo lunga: al massimo %2 caratteri, punto "
                                   "compreso. Rinominare il file e sceglierlo di nuovo.")
                        .arg(s.estensione)
                        .arg(FileAllegati::LunghezzaEstensione),
                    s.sfoglia, Annulla);
            return false;
        }
    }
    // A separate flag receives the frame's answer, so Annulla changes only on a refusal.
    bool rifiutato = false;
    s.frame->DatiValidate(rifiutato, s.datoNomeFile);
    if (rifiutato) {
        // The check has told why.
        Annulla = true;
        if (s.campoNome && s.campoNome->isEnabled() && s.campoNome->isVisible())
            s.campoNome->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void MostraAttesa(const Scheda &s)
{
    s.attesa->show();
    // Painted at once, because the work that follows holds up the event loop that would otherwise
    // draw the label.
    s.attesa->repaint();
}

} // namespace

bool Conferma(const Scheda &s, const Passi &p, bool &Annulla)
{
    if (!Verifica(s, Annulla))
        return false;
    // A box left ticked but hidden does not count.
    const bool apri = s.apri->isChecked() && s.apri->isVisible();
    if (apri)
        MostraAttesa(s);
    if (s.registrato) {
        try {
            p.registra();
        } catch (const std::exception &e) {
            s.attesa->hide();
            // Whether the card stays open is left to this step; the list is not updated, since
            // mostra is skipped.
            p.fallito(e, Annulla);
            return false;
        }
    }
    // Runs after the store, so the row shown can carry the ID the store assigned; for a record not
    // yet stored it is the only step that runs.
    p.mostra();

    // Stored and committed: only now the user is asked and the copy opened.
    if (s.registrato) {
        if (s.nuovo) {
            // The wait line is taken down while the user is asked, and MostraAttesa puts it back
            // if the copy is to be opened.
            s.attesa->hide();
            if (tqSistema::Messaggio(QStringLiteral("Vuoi eliminare il file originale?"),
                                     tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                                     Titolo(s)) == tqSistema::vbYes)
                FileAllegati::RimuoviFile(s.origine);
        }
        // The path is built from folder, name and extension, not from origine, so the opening does
        // not depend on the original, which may just have been removed.
        if (apri) {
            MostraAttesa(s);
            (void)MainModulo::Servizi().ApriCollegamento(
                QUrl::fromLocalFile(FileAllegati::PercorsoAllegato(s.cartella, s.nome, s.estensione)));
        }
    }
    // Also needed for a record not yet stored, where the ticked box has shown the wait line
    // although nothing is opened.
    s.attesa->hide();
    return true;
}

} // namespace SchedaInternaAllegato
