/*
 * Offers to record a payment once a document has been saved, and writes it to the database.
 * IncassoAllEmissione decides whether to ask, OffriIncasso shows the dialog and copies its answer
 * into an Incasso, and RegistraIncasso stores that in a transaction it opens itself, so a failure
 * here does not undo the saved document. The outcome travels back as an Esito, and a failed write
 * is also told to the user.
 */
#include "invoicing/IncassoFattura.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "invoicing/ScritturaIncassi.h"
#include "invoicing/ServiziFatturazione.h"

#include <QLocale>

namespace tg = tqGestioneTabelle;

const QString IncassoFattura::MessaggioIncassoNonRegistrato =
    QStringLiteral("Errore durante la registrazione dell'incasso! Il documento è stato salvato, l'incasso no.");

IncassoFattura::IncassoFattura(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

QString IncassoFattura::Nota(const Incasso &i)
{
    // Full and partial payments are told apart by exact equality with the total due: on an
    // invoice, 100 of 100 gives "Incasso fatt. n. " and 40 of 100 gives "Acconto fatt. n. ".
    // cTipoIncasso follows the date with no separator added.
    const bool saldo = i.nImportoIncasso == i.nTotaleDovuto;
    QString prefisso;
    if (i.nSegno == -1)
        prefisso = saldo ? QStringLiteral("Saldo nota di credito n. ") : QStringLiteral("Acconto nota di credito n. ");
    else
        prefisso = saldo ? QStringLiteral("Incasso fatt. n. ") : QStringLiteral("Acconto fatt. n. ");
    return prefisso + i.cNumeroDocumento + QStringLiteral(" del ") + i.cDataDocumento + i.cTipoIncasso;
}

bool IncassoFattura::RegistraIncasso(const Incasso &i)
{
    try {
        tg::Transazione t(m_c);
        ::Incasso incasso;
        incasso.idFatturaEmessa = i.nIDFatturaEmessa;
        // A blank date is accepted and leaves dataIncasso at its default; only text that does not
        // parse stops the write.
        if (!i.cDataIncasso.trimmed().isEmpty()) {
            incasso.dataIncasso =
                QLocale(QLocale::Italian).toDate(i.cDataIncasso.trimmed(), QStringLiteral("dd/MM/yyyy"));
            // A date typed that does not read is no date: nothing is written.
            if (!incasso.dataIncasso.isValid())
                return false;
        }
        // The sign is applied to the stored amount only: 100 collected on a credit note is written
        // as -100, while the comparison with the total below uses both amounts before the sign.
        incasso.importo = i.nImportoIncasso * i.nSegno;
        incasso.contoIncasso = i.cConto;
        incasso.tipoIncasso = i.nTipoIncasso;
        incasso.note = Nota(i);
        incasso.dataSistema = Orologio::Adesso();
        ScritturaIncassi(*m_c).Registra(incasso, i.nImportoIncasso == i.nTotaleDovuto ? ChiusuraPartita::Chiusa
                                                                                      : ChiusuraPartita::Invariata);
        // Leaving the block before this point destroys t uncommitted, so a payment is never half
        // written.
        t.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

IncassoFattura::Esito IncassoFattura::IncassoAllEmissione(StatoFattura &stato, qint32 nID, Currency nTotaleDovuto,
                                                          const QString &cNumeroDocumento,
                                                          const QString &cDataDocumento, const QString &cDidascalia,
                                                          QWidget *proprietario)
{
    Esito esito = Esito::NessunIncasso;
    if (stato.nSezionale < 6 && stato.lNuovoDocumento)
        esito = OffriIncasso(stato, nID, nTotaleDovuto, cNumeroDocumento, cDataDocumento, cDidascalia, proprietario);
    // Cleared even when no dialog was shown or the write failed, so saving the same document again
    // does not offer the payment a second time.
    stato.lNuovoDocumento = false;
    return esito;
}

IncassoFattura::Esito IncassoFattura::OffriIncasso(const StatoFattura &stato, qint32 nID, Currency nTotaleDovuto,
                                                   const QString &cNumeroDocumento, const QString &cDataDocumento,
                                                   const QString &cDidascalia, QWidget *proprietario)
{
    Esito esito = Esito::NessunIncasso;
    ServiziFatturazione::DatiIncasso dialogo;
    dialogo.nImportoIncasso = nTotaleDovuto;
    dialogo.cNumeroDocumento = cNumeroDocumento;
    dialogo.cDataDocumento = cDataDocumento;
    dialogo.proprietario = proprietario;
    ServiziFatturazione::Attivi().FatturaIncasso(dialogo);
    if (dialogo.lIncasso) {
        Incasso i;
        i.nIDFatturaEmessa = nID;
        i.nImportoIncasso = dialogo.nImportoIncasso;
        // The total comes from the caller, not from the dialog, whose amount may be lower:
        // RegistraIncasso compares the two to choose between closing the document and leaving its
        // state unchanged.
        i.nTotaleDovuto = nTotaleDovuto;
        i.nSegno = stato.serie.nSegno;
        i.cNumeroDocumento = cNumeroDocumento;
        i.cDataDocumento = cDataDocumento;
        i.cDataIncasso = dialogo.cDataIncasso;
        i.cConto = dialogo.cConto;
        i.nTipoIncasso = dialogo.nTipoIncasso;
        i.cTipoIncasso = dialogo.cTipoIncasso;
        if (RegistraIncasso(i)) {
            esito = Esito::Registrato;
        } else {
            esito = Esito::NonRegistrato;
            tqSistema::Messaggio(MessaggioIncassoNonRegistrato, tqSistema::vbCritical, cDidascalia);
        }
    }
    return esito;
}
