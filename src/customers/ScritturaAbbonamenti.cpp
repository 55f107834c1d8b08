/*
 * Reads, saves and deletes one subscription row, comparing it with what the caller read earlier so
 * that another user's change is not overwritten unnoticed. Campi fixes the columns and their
 * order; Valori and DaRiga follow it by position, and Letto and Scrivi convert a single column by
 * its Genere. Registra either adds a whole row, with its charge if asked, or merges the changed
 * columns into the stored one. Refusals are thrown as Errore, and undoing what was already written
 * is up to the caller's transaction.
 */
#include "customers/ScritturaAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"

#include <QList>
#include <QVariantList>

namespace tg = tqGestioneTabelle;

const QString ScritturaAbbonamenti::MessaggioModificatoDaAltri =
    QStringLiteral("L'abbonamento %1 del cliente %2 è stato modificato da un altro utente dopo la lettura. Riaprirlo e "
                   "ripetere l'operazione.");
const QString ScritturaAbbonamenti::MessaggioEliminato =
    QStringLiteral("L'abbonamento %1 del cliente %2 non esiste più: potrebbe essere stato eliminato da un altro "
                   "utente.");
const QString ScritturaAbbonamenti::MessaggioClienteModificato =
    QStringLiteral("Il cliente di un abbonamento già registrato non può essere modificato.");
const QString ScritturaAbbonamenti::MessaggioImportiPresenti =
    QStringLiteral("Operazione non consentita. Sono presenti importi da fatturare relativi a tale abbonamento!\r\n"
                   "Ripetere l'operazione dopo aver eliminato gli importi da fatturare associati.");
const QString ScritturaAbbonamenti::MessaggioProgrammaInesistente = QStringLiteral("Sigla programma %1 inesistente!");

namespace {

const QString Origine = QStringLiteral("ScritturaAbbonamenti");

// Never returns, so the code after a refused condition may rely on it: past the Eof test in
// Registra there is a row to read.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ScritturaAbbonamenti::Rifiutata, messaggio, Origine);
}

// The subscription a message names: its service code and its customer.
QString nominato(const QString &messaggio, const Abbonamento &a)
{
    // Both arguments go in one arg call, which fills %1 and %2 in a single pass; a "%2" inside the
    // service code is therefore left as text.
    return messaggio.arg(QLatin1Char('"') + a.riga.sigla + QLatin1Char('"'), QString::number(a.codRubrica));
}

// The stored columns of Abbonamenti, each value in one form whether it comes
// from a caller or from the row, so that a save compares them.
enum class Genere { Testo, Intero, Data, Importo, Booleano };
struct CampoAbbonamento
{
    QString nome;
    Genere genere;
};

// Twenty columns: 0 to 5 the customer, service, dates and note, 6 to 17 the monthly amounts, 18
// and 19 the two billing settings. A column added or moved here must be added or moved in Valori
// too, and the positions in DaRiga adjusted. ID is left out because it identifies the row and is
// not compared or written.
const QList<CampoAbbonamento> &Campi()
{
    static const QList<CampoAbbonamento> campi = [] {
        QList<CampoAbbonamento> c = {{QStringLiteral("codRubrica"), Genere::Intero},
                                     {QStringLiteral("codSiglaProgramma"), Genere::Testo},
                                     {QStringLiteral("DataAvviamento"), Genere::Data},
                                     {QStringLiteral("DataInizioAssistenza"), Genere::Data},
                                     {QStringLiteral("DataFineAssistenza"), Genere::Data},
                                     {QStringLiteral("Note"), Genere::Testo}};
        // Two digits padded with zero: month 3 gives Importo03, month 12 gives Importo12.
        for (int m = 1; m <= 12; ++m)
            c.append({QStringLiteral("Importo%1").arg(m, 2, 10, QLatin1Char('0')), Genere::Importo});
        c.append({QStringLiteral("ImportiManuali"), Genere::Booleano});
        c.append({QStringLiteral("ModalitaFatturazione"), Genere::Intero});
        return c;
    }();
    return campi;
}

// An invalid date becomes an empty QVariant on both the caller's side and the row's side, so two
// missing dates compare equal.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The subscription's values in the order of Campi().
QVariantList Valori(const Abbonamento &a)
{
    const RigheRubrica::Abbonamento &r = a.riga;
    QVariantList v = {QVariant(a.codRubrica), QVariant(r.sigla), data(r.dataAvviamento),
                      data(r.dataInizio),     data(r.dataFine),  QVariant(r.note)};
    // Amounts travel as their raw value; Scrivi and DaRiga turn it back with daGrezzo.
    for (const Currency &importo : r.mesi)
        v.append(QVariant(importo.grezzo()));
    v.append(QVariant(r.importiManuali));
    v.append(QVariant(qint64(r.modalita)));
    return v;
}

// The row's value of a column, in the form of Valori.
QVariant Letto(tg::Recordset &rs, const CampoAbbonamento &c)
{
    tg::Campo campo = rs[c.nome];
    switch (c.genere) {
    case Genere::Testo:
        return campo.Testo();
    case Genere::Intero:
        return campo.Intero();
    case Genere::Data:
        return data(campo.Data());
    case Genere::Importo:
        return campo.Importo().grezzo();
    case Genere::Booleano:
        return campo.Booleano();
    }
    return {};
}

void Scrivi(tg::Recordset &rs, const CampoAbbonamento &c, const QVariant &valore)
{
    // The variant of an amount holds just the raw value. Assigned like the others it would reach
    // the column as a plain number, not as a Currency.
    if (c.genere == Genere::Importo)
        rs[c.nome] = Currency::daGrezzo(valore.toLongLong());
    else
        rs[c.nome] = valore;
}

Abbonamento DaRiga(tg::Recordset &rs)
{
    const QList<CampoAbbonamento> &campi = Campi();
    QVariantList v;
    for (const CampoAbbonamento &c : campi)
        v.append(Letto(rs, c));
    Abbonamento a;
    a.codRubrica = v.at(0).toLongLong();
    RigheRubrica::Abbonamento &r = a.riga;
    r.id = qint32(rs[QStringLiteral("ID")].Intero());
    r.sigla = v.at(1).toString();
    r.dataAvviamento = v.at(2).toDate();
    r.dataInizio = v.at(3).toDate();
    r.dataFine = v.at(4).toDate();
    r.note = v.at(5).toString();
    // Month m is at position 6 + m: Importo01 at 6, Importo12 at 17.
    for (int m = 0; m < 12; ++m)
        r.mesi[size_t(m)] = Currency::daGrezzo(v.at(6 + m).toLongLong());
    r.importiManuali = v.at(18).toBool();
    r.modalita = int(v.at(19).toLongLong());
    return a;
}

// Registra also opens this with ID 0 for a new subscription, and then uses the recordset for
// AddNew. The read-only form serves Leggi.
std::unique_ptr<tg::Recordset> riga(const std::shared_ptr<tg::Connessione> &c, qint32 id, bool perScrivere)
{
    return std::make_unique<tg::Recordset>(c, QStringLiteral("SELECT * FROM Abbonamenti WHERE ID = ?"),
                                           QVariantList{id}, perScrivere ? tg::adOpenDynamic : tg::adOpenStatic,
                                           perScrivere ? tg::adLockOptimistic : tg::adLockReadOnly);
}

} // namespace

ScritturaAbbonamenti::ScritturaAbbonamenti(std::shared_ptr<tg::Connessione> connessione, QDateTime adesso)
    : m_c(std::move(connessione)), m_adesso(std::move(adesso))
{
}

std::optional<Abbonamento> ScritturaAbbonamenti::Leggi(qint32 id)
{
    auto rs = riga(m_c, id, false);
    if (rs->Eof())
        return std::nullopt;
    return DaRiga(*rs);
}

qint32 ScritturaAbbonamenti::Registra(const Abbonamento &abbonamento, const Abbonamento &letto,
                                      std::optional<ScritturaAddebiti::RegolaAvviamento> avviamento)
{
    const QList<CampoAbbonamento> &campi = Campi();
    const QVariantList nuovi = Valori(abbonamento);
    auto rs = riga(m_c, abbonamento.riga.id, true);
    // A new row takes all its columns from abbonamento; letto is not looked at.
    if (abbonamento.riga.id == 0) {
        rs->AddNew();
        for (int i = 0; i < campi.size(); ++i)
            Scrivi(*rs, campi.at(i), nuovi.at(i));
        rs->Update();
        // Read after Update, once the row is stored, because the start-up charge must name this
        // ID.
        const qint32 id = qint32((*rs)[QStringLiteral("ID")].Intero());
        // The row is already stored when this refuses, so the caller has to roll its transaction
        // back to be rid of it.
        if (avviamento && !ScritturaAddebiti(m_c, m_adesso)
                               .RegistraAvviamento(abbonamento.codRubrica, abbonamento.riga.sigla, id,
                                                   abbonamento.riga.modalita, *avviamento))
            rifiuta(MessaggioProgrammaInesistente.arg(abbonamento.riga.sigla));
        return id;
    }
    if (rs->Eof())
        rifiuta(nominato(MessaggioEliminato, letto));
    // Compared with the stored row, not with letto. The loop below then never writes the customer:
    // either letto has the same one and the column is skipped, or it differs and the save is
    // refused.
    if ((*rs)[QStringLiteral("codRubrica")].Intero() != abbonamento.codRubrica)
        rifiuta(MessaggioClienteModificato);
    // Only the columns the caller changed are written, each over the value
    // it had when the caller read it.
    const QVariantList vecchi = Valori(letto);
    // Say the note was read as "a". If the caller made it "b", it is written while the row still
    // holds "a" and refused if the row holds "c". If the caller left it at "a", a stored "c"
    // stays.
    for (int i = 0; i < campi.size(); ++i) {
        if (nuovi.at(i) == vecchi.at(i))
            continue;
        // Refused even when the other user stored the very value the caller wants, since the test
        // is against the value read.
        if (Letto(*rs, campi.at(i)) != vecchi.at(i))
            rifiuta(nominato(MessaggioModificatoDaAltri, letto));
        Scrivi(*rs, campi.at(i), nuovi.at(i));
    }
    // With no column changed no edit has begun, and there is nothing to update. Coming after the
    // loop, Update runs only when no column was refused.
    if (rs->EditMode() != tg::adEditNone)
        rs->Update();
    return abbonamento.riga.id;
}

bool ScritturaAbbonamenti::HaImporti(qint32 id)
{
    // One ID is enough to prove that a charge exists; a null value means no row was found.
    return !m_c->Valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE IDAbbonamento = ? LIMIT 1"), {id})
                .isNull();
}

void ScritturaAbbonamenti::Elimina(const Abbonamento &letto)
{
    const std::optional<Abbonamento> registrato = Leggi(letto.riga.id);
    if (!registrato)
        return;
    // Stricter than Registra: a change in any stored column refuses the deletion. Valori is
    // compared instead of the whole structures because Leggi does not fill the service's
    // description and amount, which would make an unchanged row look different.
    if (Valori(*registrato) != Valori(letto))
        rifiuta(nominato(MessaggioModificatoDaAltri, letto));
    // Must come before the DELETE, which itself has no condition on charges.
    if (HaImporti(letto.riga.id))
        rifiuta(MessaggioImportiPresenti);
    m_c->Esegui(QStringLiteral("DELETE FROM Abbonamenti WHERE ID = ?"), {letto.riga.id});
}
