#pragma once

// A company of a temporary data folder (AziendaDiProva::Azienda) with writers
// of what the periodic charges read and write: VAT codes, services,
// customers with their exemption, subscriptions with their dates and monthly
// values, charge-queue rows and pro-formas; and readers of the charge queue
// as texts, to compare rows and to tell that a run left it as it was.

#include "support/AziendaDiProva.h"

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class DittaAbbonamenti : public AziendaDiProva::Azienda
{
public:
    // "300,00" -> Currency.
    static Currency euro(const QString &testo);
    // Twelve monthly values from "m:value" pairs ("1:300,00 4:300,00"), the other months 0.
    static std::array<Currency, 12> mesi(const QString &valori);
    // The same value in every month.
    static std::array<Currency, 12> ogniMese(const QString &valore);

    void siglaIva(const QString &codice, const QString &aliquota) const;
    void conto(const QString &sigla) const;
    void prestazione(const QString &sigla, const QString &rigaInFattura, const QString &prezzo,
                     const QString &codSiglaIva = QStringLiteral("22"), const QString &conto = QString(),
                     int tipoAddebito = 0) const;
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QString &esenzione = QString(),
                   const QString &annoEsenzione = QString()) const;

    struct Abbonamento
    {
        qint64 cliente = 7;
        QString sigla = QStringLiteral("ASS");
        std::array<Currency, 12> mesi{};
        bool importiManuali = true;
        QVariant modalita = 0;               // null: none
        QVariant inizio = QDate(2020, 1, 1); // null: none
        QVariant fine;                       // null: none
    };
    qint32 abbonamento(const Abbonamento &a) const;

    // A charge-queue row of a month (TipoServizio) with its period start.
    qint32 addebito(qint64 cliente, int tipoServizio, const QDate &inizio, const QString &riga,
                    qint32 idFatturaEmessa = 0, qint32 idProForma = 0) const;
    qint32 proForma(qint64 cliente, qint32 numero, const QDate &data) const;
    qint32 fattura(qint64 cliente, qint32 numero, const QDate &data) const;

    // Every row of the charge queue, by ID, every column as text joined by "|".
    QStringList coda() const;
    // The rows of the charge queue whose ID is above the one given, as the
    // generation fills them: "IDAbbonamento|codRubrica|codSiglaPrestazione|
    // TipoServizio|InizioPeriodo|FinePeriodo|Importo|RichiestaQuantita|
    // Quantita|ImportoUnitario|RigaInFattura|CodSiglaIva|AliquotaIva|
    // CodPianoDeiConti|TipoAddebito", amounts "#,##0.00##".
    QStringList generate(qint32 dopoId = 0) const;
    // The first column of every row of the query, as texts.
    QStringList colonna(const QString &sql, const QVariantList &valori = {}) const;
};
