#pragma once

// The report's load and consolidation of the sample month written by the
// server itself, in SQL of its own: what the program's load and consolidation
// must write, worked out apart from their code. The benchmarks time the
// program against them; the tests compare what the program wrote with them.

namespace zandoval::teste {

// The same rows as a load of the month's "Pedido" orders of the Matriz, written
// by the server in one statement: the join of orders, formulas and ingredients
// of the store's stations (walked orders first, as the load walks them), the
// supplier's CNPJ, and the quantity rules in SQL (mass and volume by their
// fixed factors, other units kept, dilution, the pharmaceutical form with the
// total volume rounded halves to even and the zero-volume guard).
inline constexpr const char* kInsertSelect = R"(
insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL, PERIODO, PEDIDO, FORMULA, CODIGOINSUMO,
  NOMEINSUMO, DATAVENDA, NOMEPRESCRITOR, NREGPROFPRESCRITOR, CONSELHOPROFISSIONAL, UFCONSELHO,
  NOMECOMPRADOR, NOMEPACIENTE, FONEDOPACIENTE, NUMLOTE, CNPJFORNECEDOR, QDEPORUNID,
  UNIDADEDEMEDIDA, UNIDFARMAC, QDEUNIDFARMAC, QDETOTAL, PRECOTOTAL, FORMAPAGAMENTO1, VENDEDOR)
select row_number() over () + ?, '11222333000181', '01', '01/03/08 a 31/03/08', PEDIDO, NFORMULA,
  CODIGOCOMP, COMPONENTE, DATAPEDIDO, MEDICO, CRM, CONSELHO, UF, NOME, NOME, FONE, LOTE, CNPJF,
  QPU, UNIDMED, UNIDFARMAC, QUF, cast(round(QPU * coalesce(QUF, 0), 6) as numeric(15,6)),
  PRECOFORMULA, PAGAMENTO, VENDEDOR
from (
  select R.*,
    case
      when FF3 = 'PSUL' or FF1 = 'COMP' then round(Q, 6)
      when FF1 in ('XARO', 'DOSE') then iif(V = 0, round(Q, 6), round(QDECAPSULAS * Q / V, 6))
      when UNIDFORM in ('ML', 'MG', 'G') then iif(V = 0, round(Q, 6), round(Q / V, 6))
      else round(Q, 6) end as QPU,
    trim(case
      when FF3 = 'PSUL' then 'cap'
      when FF1 = 'COMP' then 'comp'
      when FF1 in ('XARO', 'DOSE') or UNIDFORM = 'ML' then 'ml'
      when UNIDFORM in ('MG', 'G') then 'g' end) as UNIDFARMAC,
    case
      when FF3 = 'PSUL' or FF1 = 'COMP' then QDECAPSULAS * QDEROTULOS
      when FF1 in ('XARO', 'DOSE') or UNIDFORM in ('ML', 'MG') then V * QDEROTULOS
      when UNIDFORM = 'G' then QDEROTULOS * VOLUMETOTAL end as QUF
  from (
    select P.ESTACAO || '.' || P.NPEDIDO as PEDIDO, F.NFORMULA, C.CODIGOCOMP, C.COMPONENTE,
      P.DATAPEDIDO, P.MEDICO, substring(P.CRM from 1 for 12) as CRM,
      upper(P.CONSELHOPROFISSIONAL) as CONSELHO, upper(P.UFCONSELHO) as UF, P.NOME,
      substring(P.FONE from 1 for 25) as FONE, substring(C.LOTE from 1 for 20) as LOTE,
      (select first 1 iif(X.NOMEFANTASIA = C.FORNECEDOR, X.CNPJ, null) from FORNECED X
        where X.NOMEFANTASIA = C.FORNECEDOR) as CNPJF,
      case upper(trim(C.UNID)) when 'MCG' then 'g' when 'MG' then 'g' when 'G' then 'g'
        when 'KG' then 'g' when 'ML' then 'ml' when 'L' then 'ml' when 'UN' then 'un'
        when '' then null else substring(upper(trim(C.UNID)) from 1 for 5) end as UNIDMED,
      round(C.QDE * case upper(trim(C.UNID)) when 'MCG' then 0.000001 when 'MG' then 0.001
        when 'KG' then 1000 when 'L' then 1000 else 1 end, 6)
        / iif(coalesce(C.FATORDILUICAO, 0) = 0, 1, C.FATORDILUICAO) as Q,
      iif(mod(F.VOLUMETOTAL * 100, 100) = 50 and mod(trunc(F.VOLUMETOTAL), 2) = 0,
        trunc(F.VOLUMETOTAL), round(F.VOLUMETOTAL, 0)) as V,
      F.VOLUMETOTAL, F.QDECAPSULAS, F.QDEROTULOS, upper(trim(F.UNIDADE)) as UNIDFORM,
      substring(upper(F.FORMAFARMA) from 1 for 4) as FF1,
      substring(upper(F.FORMAFARMA) from 3 for 4) as FF3,
      F.PRECOFORMULA, substring(P.FORMAPAGAMENTO from 1 for 25) as PAGAMENTO, P.VENDEDOR
    from PEDIDOS P
    left join PEDIFORM F on F.ESTACAO = P.ESTACAO and F.NPEDIDO = P.NPEDIDO
    left join COMPEDID C on C.ESTACAO = F.ESTACAO and C.NPEDIDO = F.NPEDIDO
      and C.NFORMULA = F.NFORMULA
    where P.TIPOPEDIDO = ? and P.DATAPEDIDO between ? and ? and P.ESTACAO <> ''
      and P.ESTACAO in (select substring(E.ESTACAO from 1 for 2) from ESTACOES E
                        where E.CNPJ = '11222333000181')
      and C.ESTACAO is not null
  ) R
) S)";

// The totals of the station's new detail rows (codes above the parameter),
// written by the server in one GROUP BY.
inline constexpr const char* kTotaisDoServidor =
    "insert into RP_CONSMP (CODIGOCONSMP, CNPJ, ESTLOCAL, PERIODO, CODIGOINSUMO, NOMEINSUMO, "
    "UNIDADEDEMEDIDA, QDETOTAL) "
    "select row_number() over (), '11222333000181', '01', min(PERIODO), min(CODIGOINSUMO), "
    "NOMEINSUMO, UNIDADEDEMEDIDA, sum(QDETOTAL) from RP_VENDAMP "
    "where CNPJ = '11222333000181' and ESTLOCAL = '01' and CODIGOVENDA > ? "
    "group by NOMEINSUMO, UNIDADEDEMEDIDA";

} // namespace zandoval::teste
