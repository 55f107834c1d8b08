/*
 * Writes the VAT codes, services, charges and management data that tests of invoice lines read
 * back. Callers give amounts as text and dates as QDate; small local functions turn them into the
 * values bound to each insert, and the inserts that return an ID ask the same connection for it
 * straight afterwards.
 */
#include "AziendaRighe.h"

#include "common/Connessione.h"

namespace tg = tqGestioneTabelle;

namespace {

const QString Codice = QStringLiteral("0001");

// The text must be an amount that Currency::daTesto can read. The variant holds the Currency
// itself, not a floating-point number, so no decimals are lost here.
QVariant importo(const QString &testo)
{
    return QVariant::fromValue(*Currency::daTesto(testo));
}

// An invalid date becomes an empty variant instead of an empty text, so a charge can be written
// without a period.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

// Must follow the insert directly: another insert on this connection would change the answer.
qint32 ultimoId(const std::shared_ptr<tg::Connessione> &c)
{
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

} // namespace

// Each test starts with this session value off, whatever an earlier one set; a test that needs it
// on sets it after construction.
AziendaRighe::AziendaRighe()
{
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
}

// The rate is in whole units, so 22 means 22 and a fractional rate cannot be given.
void AziendaRighe::sigla(const QString &codice, qint64 aliquota, const QString &descrizione)
{
    connessione()->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES (?, ?, ?)"),
                          {codice, descrizione, QVariant::fromValue(Currency::daUnita(aliquota))});
}

// sigla is bound twice, as the key and as the description.
qint32 AziendaRighe::prestazione(const QString &sigla, const QString &rigaInFattura, const QString &importo00,
                                 bool richiestaQuantita, int tipoAddebito, const QString &codSiglaIva,
                                 const QString &conto)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                             "RichiestaQuantita, TipoAddebito, CodSiglaIva, CodPianoDeiConti) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {sigla, sigla, rigaInFattura, importo(importo00), richiestaQuantita, tipoAddebito, codSiglaIva, conto});
    return ultimoId(c);
}

// The sixteen values follow the column list in order, so a new column needs its place in both. The
// quantity passes through importo() as well and is therefore given as text.
qint32 AziendaRighe::addebito(const Addebito &a)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (codRubrica, IDFatturaEmessa, IDFatturaProForma, "
                             "RigaInFattura, Importo, AliquotaIva, CodSiglaIva, OrdineRighe, InizioPeriodo, "
                             "FinePeriodo, RichiestaQuantita, Quantita, ImportoUnitario, TipoAddebito, "
                             "codSiglaPrestazione, CodPianoDeiConti) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?)"),
              {a.codRubrica, a.idFatturaEmessa, a.idFatturaProForma, a.riga, importo(a.importo), importo(a.aliquotaIva),
               a.codSiglaIva, a.ordineRighe, data(a.inizio), data(a.fine), a.richiestaQuantita, importo(a.quantita),
               importo(a.importoUnitario), a.tipoAddebito, a.siglaPrestazione, a.conto});
    return ultimoId(c);
}

// The invoice ID is fixed at 0: the row hangs on the charge alone.
qint32 AziendaRighe::datoGestionale(qint32 idImporto, const QString &tipoDato, const QString &testo,
                                    const QString &numero, const QDate &giorno)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDFatturaEmessa, IDImportoDaFatturare, TipoDato, "
                             "RiferimentoTesto, RiferimentoNumero, RiferimentoData) VALUES (0, ?, ?, ?, ?, ?)"),
              {idImporto, tipoDato, testo, importo(numero), data(giorno)});
    return ultimoId(c);
}
