/*
 * Inserts, changes and deletes rows of Incassi and then brings the open or closed state of the
 * document into line. Registra and Elimina run their own statement first and finish in
 * ScriviPartita, so a residue computed there already includes the change. Everything runs on one
 * connection held by reference, which must outlive this object.
 */
#include "invoicing/ScritturaIncassi.h"

#include "common/Connessione.h"
#include "common/TipiCampo.h"

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

namespace {

// The account's field: Text of 8.
constexpr int DimensioneConto = 8;

// A date or a time, Null when not given.
template <typename T> QVariant facoltativa(const T &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

ScritturaIncassi::ScritturaIncassi(tg::Connessione &connessione) : m_c(connessione) {}

IncassoRegistrato ScritturaIncassi::Registra(const Incasso &i, ChiusuraPartita chiudiPartita)
{
    namespace cv = tg::ConversioneValori;
    // Converted before any statement runs, so a refused account leaves the table untouched.
    const QVariant conto =
        cv::PerColonna(i.contoIncasso, TipiCampo::Text, DimensioneConto, QStringLiteral("ContoIncasso"));
    const int tipo = i.tipoIncasso;
    IncassoRegistrato r;
    if (i.id == 0) {
        m_c.Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, ContoIncasso, "
                                  "TipoIncasso, Note, DataSistema) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {i.idFatturaEmessa, facoltativa(i.dataIncasso), i.importo.comeVariant(), conto, tipo, i.note,
                    facoltativa(i.dataSistema)});
        // SQLite keeps this id per connection, so it must be read on the same handle before
        // another insert takes place.
        r.id = qint32(sqlite3_last_insert_rowid(m_c.Handle()));
    } else {
        // No row changed means the collection is gone: r goes back with its defaults and the
        // document's item is not touched.
        if (m_c.Esegui(QStringLiteral("UPDATE Incassi SET IDFatturaEmessa = ?, DataIncasso = ?, Importo = ?, "
                                      "ContoIncasso = ?, TipoIncasso = ?, Note = ? WHERE ID = ?"),
                       {i.idFatturaEmessa, facoltativa(i.dataIncasso), i.importo.comeVariant(), conto, tipo, i.note,
                        i.id}) == 0)
            return r;
        r.id = i.id;
    }
    r.partitaChiusa = ScriviPartita(i.idFatturaEmessa, chiudiPartita);
    return r;
}

std::optional<bool> ScritturaIncassi::Elimina(qint32 idIncasso, qint32 idFatturaEmessa, ChiusuraPartita chiudiPartita)
{
    m_c.Esegui(QStringLiteral("DELETE FROM Incassi WHERE ID = ?"), {idIncasso});
    return ScriviPartita(idFatturaEmessa, chiudiPartita);
}

std::optional<bool> ScritturaIncassi::ScriviPartita(qint32 idFatturaEmessa, ChiusuraPartita regola)
{
    bool chiusa = false;
    switch (regola) {
    case ChiusuraPartita::Invariata:
        return std::nullopt;
    case ChiusuraPartita::Chiusa:
        chiusa = true;
        break;
    case ChiusuraPartita::Aperta:
        chiusa = false;
        break;
    case ChiusuraPartita::DalResiduo:
        // An invoice of 100 with collections of 60 and 40 is closed. With 60 alone the residue is
        // 40, and with 110 it is -10; both leave it open.
        chiusa = ResiduoDocumento(idFatturaEmessa) == Currency();
        break;
    }
    m_c.Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = ? WHERE ID = ?"), {chiusa, idFatturaEmessa});
    return chiusa;
}

Currency ScritturaIncassi::ResiduoDocumento(qint32 idFatturaEmessa)
{
    // The Residuo fragment names FattureEmesse in full, so the table must appear here without an
    // alias.
    const QVariant v = m_c.Valore(QStringLiteral("SELECT ") + QLatin1String(Residuo) +
                                      QStringLiteral(" FROM FattureEmesse WHERE ID = ?"),
                                  {idFatturaEmessa});
    return Currency::daGrezzo(v.isNull() ? 0 : v.toLongLong());
}
