#include "sdi/CodiciFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <exception>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// The codes of one table (column Sigla); an empty set when the table cannot
// be read. Empty codes are no codes.
QSet<QString> Sigle(const std::shared_ptr<tg::Connessione> &tabelle, const QString &tabella)
{
    QSet<QString> sigle;
    if (!tabelle)
        return sigle;
    try {
        tg::Recordset rs(tabelle, QStringLiteral("SELECT Sigla FROM %1").arg(tabella), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString sigla = rs[QStringLiteral("Sigla")].Testo();
            if (!sigla.isEmpty())
                sigle.insert(sigla);
        }
    } catch (const std::exception &) {
        sigle.clear();
    }
    return sigle;
}

} // namespace

CodiciFE CodiciFE::Carica(const std::shared_ptr<tg::Connessione> &tabelle)
{
    // Table names are the program's own, never taken from outside.
    CodiciFE c;
    c.RegimeFiscale = Sigle(tabelle, QStringLiteral("RegimeFiscale"));
    c.TipoCassa = Sigle(tabelle, QStringLiteral("TipoCassa"));
    c.CausalePagamento = Sigle(tabelle, QStringLiteral("CausalePagamento"));
    c.TipoAltreRitenute = Sigle(tabelle, QStringLiteral("TipoAltreRitenute"));
    c.Natura = Sigle(tabelle, QStringLiteral("Natura"));
    c.ModalitaPagamento = Sigle(tabelle, QStringLiteral("ModalitaPagamento"));
    c.CondizioniPagamento = Sigle(tabelle, QStringLiteral("CondizioniPagamento"));
    return c;
}

CodiciFE CodiciFE::Correnti(const std::shared_ptr<tg::Connessione> &tabelle)
{
    // The file as it stands (a change by anyone moves its times or size) and
    // the changes made through the connection itself.
    struct Stato
    {
        qint64 dispositivo = -1, nodo = -1, dimensione = -1, modifica = -1, cambio = -1, modifiche = -1;
        bool operator==(const Stato &) const = default;
    };
    struct Letti
    {
        std::weak_ptr<tg::Connessione> connessione;
        Stato stato;
        CodiciFE codici;
    };
    static Letti letti;
    if (!tabelle || !tabelle->Aperta())
        return Carica(tabelle);
    Stato stato;
    struct stat s
    {
    };
    if (::stat(QFile::encodeName(tabelle->PercorsoFile()).constData(), &s) != 0)
        return Carica(tabelle);
    stato.dispositivo = qint64(s.st_dev);
    stato.nodo = qint64(s.st_ino);
    stato.dimensione = qint64(s.st_size);
    stato.modifica = qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
    stato.cambio = qint64(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec;
    stato.modifiche = sqlite3_total_changes64(tabelle->Handle());
    if (letti.connessione.lock() == tabelle && letti.stato == stato)
        return letti.codici;
    CodiciFE c = Carica(tabelle);
    // A table that could not be read is read again next time.
    const bool completi = !c.RegimeFiscale.isEmpty() && !c.TipoCassa.isEmpty() && !c.CausalePagamento.isEmpty() &&
                          !c.TipoAltreRitenute.isEmpty() && !c.Natura.isEmpty() && !c.ModalitaPagamento.isEmpty() &&
                          !c.CondizioniPagamento.isEmpty();
    letti = completi ? Letti{tabelle, stato, c} : Letti{};
    return c;
}

} // namespace mFatturaElettronica
