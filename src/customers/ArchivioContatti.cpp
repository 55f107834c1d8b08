/*
 * Reads, saves and deletes the persons of RubricaPersone, guarding against two users changing the
 * same person. Saving takes the edited Contatto together with the one first read, and writes the
 * fields that differ between them, provided the table still holds the value first read. One table
 * of fields drives both the insert and the change. Refusals are thrown inside the transaction,
 * before its commit, so a refused save leaves the row as it was.
 */
#include "customers/ArchivioContatti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

#include <QVariant>

namespace tg = tqGestioneTabelle;

const QString ArchivioContatti::MessaggioClienteInesistente =
    QStringLiteral("Il cliente %1 non esiste: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioContatti::MessaggioClienteModificato =
    QStringLiteral("Il cliente di un contatto già registrato non può essere modificato.");
const QString ArchivioContatti::MessaggioModificatoDaAltri =
    QStringLiteral("Il contatto è stato modificato da un altro utente dopo la lettura. Riaprire il contatto e "
                   "ripetere l'operazione.");
const QString ArchivioContatti::MessaggioContattoEliminato =
    QStringLiteral("Il contatto non esiste più: potrebbe essere stato eliminato da un altro utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioContatti");

// Every refusal carries the same code, Rifiutata, and differs in its text. The noreturn mark tells
// the compiler that the code after a call runs only when the check has passed.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioContatti::Rifiutata, messaggio, Origine);
}

// A birth date as the table stores it: none is Null.
QVariant valoreData(const QDate &data)
{
    // The empty QVariant also makes two missing dates compare equal in Salva, so an untouched
    // blank date is not written.
    return data.isValid() ? QVariant(data) : QVariant();
}

// The fields a person's card writes, each with its value in a Contatto.
struct CampoScritto
{
    // A plain function pointer is enough because the lambdas of the table capture nothing.
    const char *campo;
    QVariant (*valore)(const Contatto &);
};

// A field added here is inserted and updated without further code, but Leggi must read it as well:
// otherwise letto holds the default, and changing the field is refused whenever the stored value
// differs from it. The customer is left out because it is set on a new person only.
const CampoScritto CampiScritti[] = {
    {"Cognome", [](const Contatto &c) { return QVariant(c.cognome); }},
    {"Nome", [](const Contatto &c) { return QVariant(c.nome); }},
    {"DataNascita", [](const Contatto &c) { return valoreData(c.dataNascita); }},
    {"Sesso", [](const Contatto &c) { return QVariant(c.sesso); }},
    {"ComuneNascita", [](const Contatto &c) { return QVariant(c.comuneNascita); }},
    {"ProvinciaNascita", [](const Contatto &c) { return QVariant(c.provinciaNascita); }},
    {"Telefono", [](const Contatto &c) { return QVariant(c.telefono); }},
    {"Email", [](const Contatto &c) { return QVariant(c.email); }},
    {"CodiceFiscale", [](const Contatto &c) { return QVariant(c.codiceFiscale); }},
    {"Tipo", [](const Contatto &c) { return QVariant(c.tipo); }},
};

// Whether the stored field holds the value as a Contatto has it: a Null
// text as "", a Null date as none, a Null role as no role.
bool uguale(const tg::Campo &campo, const QVariant &valore)
{
    // The type comes from the value in the Contatto, not from the stored field, which may be Null.
    // An absent date arrives as an empty QVariant, has no type of its own and falls to the default
    // branch.
    switch (valore.typeId()) {
    case QMetaType::QString:
        return campo.Testo() == valore.toString();
    case QMetaType::Int:
        return (campo.IsNull() ? SchedaResponsabile::NessunaMansione : campo.Intero()) == valore.toLongLong();
    default: // a date, or none
        return campo.Data() == valore.toDate();
    }
}

} // namespace

ArchivioContatti::ArchivioContatti(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione))
{
}

std::optional<Contatto> ArchivioContatti::Leggi(qint32 id)
{
    // The LEFT JOIN keeps a person whose customer row is gone; the code and the company name are
    // then empty.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT RubricaPersone.*, Rubrica.Codice AS CodiceCliente, "
                                    "Rubrica.RagioneSociale AS RagioneSociale FROM RubricaPersone "
                                    "LEFT JOIN Rubrica ON RubricaPersone.IDRubrica = Rubrica.ID "
                                    "WHERE RubricaPersone.ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    const auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
    Contatto c;
    c.id = qint32(rs[QStringLiteral("ID")].Intero());
    c.codiceCliente = testo("CodiceCliente");
    c.ragioneSociale = testo("RagioneSociale");
    c.cognome = testo("Cognome");
    c.nome = testo("Nome");
    c.dataNascita = rs[QStringLiteral("DataNascita")].Data();
    c.sesso = testo("Sesso");
    c.comuneNascita = testo("ComuneNascita");
    c.provinciaNascita = testo("ProvinciaNascita");
    c.telefono = testo("Telefono");
    c.email = testo("Email");
    c.codiceFiscale = testo("CodiceFiscale");
    // Null becomes NessunaMansione, the same reading that uguale applies when it compares the
    // stored role.
    const tg::Campo tipo = rs[QStringLiteral("Tipo")];
    c.tipo = tipo.IsNull() ? SchedaResponsabile::NessunaMansione : int(tipo.Intero());
    return c;
}

qint32 ArchivioContatti::Salva(const Contatto &contatto, const Contatto &letto)
{
    // The check of the stored values and the write that depends on it share one transaction.
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM RubricaPersone WHERE ID = ?"), {contatto.id},
                     tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = contatto.id;
    if (id == 0) {
        const QString codice = contatto.codiceCliente.trimmed();
        bool numero = false;
        // The conversion fails on an empty code or on one such as "12A"; the query is then skipped
        // and the null customer leads to the refusal below. A code typed as " 12 " is trimmed and
        // looked up as 12.
        const qint64 n = codice.toLongLong(&numero);
        const QVariant cliente =
            numero ? m_connessione->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {n}) : QVariant();
        if (cliente.isNull())
            rifiuta(MessaggioClienteInesistente.arg(codice));
        rs.AddNew();
        rs[QStringLiteral("IDRubrica")] = cliente;
        for (const CampoScritto &c : CampiScritti)
            rs[QString::fromLatin1(c.campo)] = c.valore(contatto);
        rs.Update();
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        // The row was there when the person was read, so its absence now means it was deleted in
        // between.
        if (rs.Eof())
            rifiuta(MessaggioContattoEliminato);
        // Trimmed on both sides, so added blanks do not count as a change of customer.
        if (contatto.codiceCliente.trimmed() != letto.codiceCliente.trimmed())
            rifiuta(MessaggioClienteModificato);
        // Only the fields the user changed are written, each over the value it
        // had when the person was read.
        for (const CampoScritto &c : CampiScritti) {
            const QVariant nuovo = c.valore(contatto);
            const QVariant vecchio = c.valore(letto);
            // A field the user left alone is not compared with the table either, so another user's
            // change to it survives and causes no refusal.
            if (nuovo == vecchio)
                continue;
            const QString nome = QString::fromLatin1(c.campo);
            // Say Telefono was read as "111" and edited to "222": it is written if the table still
            // holds "111", and refused if it now holds "333". Fields assigned earlier in the loop
            // are not saved then, since Update comes after the loop.
            if (!uguale(rs[nome], vecchio))
                rifiuta(MessaggioModificatoDaAltri);
            rs[nome] = nuovo;
        }
        // With no field assigned the recordset is not in edit mode and there is nothing to update;
        // the save still succeeds and returns the id.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

void ArchivioContatti::Elimina(qint32 id)
{
    // Deleting a person who is already gone matches no row and ends without an error.
    tg::Transazione t(m_connessione);
    m_connessione->Esegui(QStringLiteral("DELETE FROM RubricaPersone WHERE ID = ?"), {id});
    t.commit();
}
